#pragma once

#include "engine/src/EngineEvent.h"
#include "serialization/src/FlatSet.h"

#include <QString>
#include <QtGlobal>

/// A membership is gone; `m_usersToNotify` was gathered while it still existed.
class UserToRoomRelationDeletedEngineEvent : public EngineEvent
{
public:
    UserToRoomRelationDeletedEngineEvent(
        qint64 userId, qint64 roomId, const FlatSet<qint64>& usersToNotify);

    QString toString() const override;

    qint64 m_userId;
    qint64 m_roomId;
    FlatSet<qint64> m_usersToNotify;
};
