/*
 * Forwards the parent to QObject, which deletes its children.
 */
#include "engine/src/UserToRoomRelationEngine.h"

UserToRoomRelationEngine::UserToRoomRelationEngine(QObject* parent)
    : QObject(parent)
{ }
