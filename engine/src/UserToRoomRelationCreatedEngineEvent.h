/*
 * Carries the ids of the user and the room when a relation between them appears.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class UserToRoomRelationCreatedEngineEvent : public EngineEvent
{
public:
    UserToRoomRelationCreatedEngineEvent(qint64 userId, qint64 roomId);

    QString toString() const override;

    qint64 m_userId;
    qint64 m_roomId;
};
