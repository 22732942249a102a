/*
 * Carries the room id alone, with neither the old nor the new state.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class RoomUpdatedEngineEvent : public EngineEvent
{
public:
    explicit RoomUpdatedEngineEvent(qint64 roomId);

    QString toString() const override;

    qint64 m_roomId;
};
