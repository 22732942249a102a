/*
 * Carries just the id of a created room, not the room itself.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class RoomCreatedEngineEvent : public EngineEvent
{
public:
    explicit RoomCreatedEngineEvent(qint64 roomId);

    QString toString() const override;

    qint64 m_roomId;
};
