/*
 * Names by id the room whose picture was deleted; the picture itself is not carried.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class RoomPictureDeletedEngineEvent : public EngineEvent
{
public:
    explicit RoomPictureDeletedEngineEvent(qint64 roomId);

    QString toString() const override;

    qint64 m_roomId;
};
