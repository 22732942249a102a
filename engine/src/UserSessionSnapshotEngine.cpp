/*
 * Passes the parent on to QObject, which deletes its children.
 */
#include "engine/src/UserSessionSnapshotEngine.h"

UserSessionSnapshotEngine::UserSessionSnapshotEngine(QObject* parent)
    : QObject(parent)
{ }
