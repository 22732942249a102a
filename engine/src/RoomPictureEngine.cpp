/*
 * Passes the parent to QObject; a non-null parent then owns the engine.
 */
#include "engine/src/RoomPictureEngine.h"

RoomPictureEngine::RoomPictureEngine(QObject* parent)
    : QObject(parent)
{ }
