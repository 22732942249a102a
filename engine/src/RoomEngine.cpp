/*
 * Passes the parent to QObject; a non-null parent then owns the engine.
 */
#include "engine/src/RoomEngine.h"

RoomEngine::RoomEngine(QObject* parent)
    : QObject(parent)
{ }
