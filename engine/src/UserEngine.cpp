/*
 * Passes the parent to QObject; a non-null parent then owns the engine.
 */
#include "engine/src/UserEngine.h"

UserEngine::UserEngine(QObject* parent)
    : QObject(parent)
{ }
