/*
 * Passes the parent to QObject; a non-null parent then owns the engine.
 */
#include "engine/src/TextMessageEngine.h"

TextMessageEngine::TextMessageEngine(QObject* parent)
    : QObject(parent)
{ }
