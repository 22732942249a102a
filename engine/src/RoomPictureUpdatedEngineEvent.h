/*
 * Names the room by id; the new picture is not carried and has to be looked up.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class RoomPictureUpdatedEngineEvent : public EngineEvent
{
public:
    explicit RoomPictureUpdatedEngineEvent(qint64 roomId);

    QString toString() const override;

    qint64 m_roomId;
};
