#pragma once

#include "engine/src/EngineEvent.h"
#include "serialization/src/FlatSet.h"

#include <QString>
#include <QtGlobal>

/// Messages of a room (all, or those of a time range) and their attachments are gone.
class ChatHistoryClearedEngineEvent : public EngineEvent
{
public:
    ChatHistoryClearedEngineEvent(qint64 roomId, const FlatSet<qint64>& deletedAttachmentIds,
        const FlatSet<qint64>& usersToNotify);

    QString toString() const override;

    qint64 m_roomId;
    FlatSet<qint64> m_deletedAttachmentIds;
    FlatSet<qint64> m_usersToNotify;
};
