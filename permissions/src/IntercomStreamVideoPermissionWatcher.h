/*
 * Declares a watcher for one requester and one room, used by IntercomPermissionUtil for the rooms
 * a user streams camera video to.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Streaming one's camera video into a room.
class IntercomStreamVideoPermissionWatcher : public PermissionWatcher
{
public:
    IntercomStreamVideoPermissionWatcher(
        qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_roomId;
};
