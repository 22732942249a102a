/*
 * Carries just the two ids, so a receiver that needs the changed relation looks it up.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class UserToRoomRelationUpdatedEngineEvent : public EngineEvent
{
public:
    UserToRoomRelationUpdatedEngineEvent(qint64 userId, qint64 roomId);

    QString toString() const override;

    qint64 m_userId;
    qint64 m_roomId;
};
