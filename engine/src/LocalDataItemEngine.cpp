/*
 * Hands the parent to QObject, which deletes the engine along with it.
 */
#include "engine/src/LocalDataItemEngine.h"

LocalDataItemEngine::LocalDataItemEngine(QObject* parent)
    : QObject(parent)
{ }
