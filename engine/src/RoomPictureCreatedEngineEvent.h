#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

/// Declared for the event type table; a first picture is announced as RoomPictureUpdated.
class RoomPictureCreatedEngineEvent : public EngineEvent
{
public:
    explicit RoomPictureCreatedEngineEvent(qint64 roomId);

    qint64 m_roomId;
};
