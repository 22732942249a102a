#pragma once

#include "engine/src/EngineEvent.h"
#include "serialization/src/FlatSet.h"

#include <QString>
#include <QtGlobal>

/// A room, its memberships, messages and attachments are gone. `m_usersToNotify` was gathered
/// before the first deletion, while the room's memberships still existed.
class RoomDeletedEngineEvent : public EngineEvent
{
public:
    RoomDeletedEngineEvent(qint64 roomId, const FlatSet<qint64>& deletedAttachmentIds,
        const FlatSet<qint64>& usersToNotify);

    QString toString() const override;

    qint64 m_roomId;
    FlatSet<qint64> m_deletedAttachmentIds;
    FlatSet<qint64> m_usersToNotify;
};
