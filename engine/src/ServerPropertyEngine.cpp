/*
 * Passes the parent to QObject; a non-null parent then owns the engine.
 */
#include "engine/src/ServerPropertyEngine.h"

ServerPropertyEngine::ServerPropertyEngine(QObject* parent)
    : QObject(parent)
{ }
