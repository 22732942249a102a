/*
 * Declares a watcher for one requester and one room, which IntercomPermissionUtil also builds for
 * a moment to filter a summary.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Receiving a room's intercom audio.
class IntercomListenPermissionWatcher : public PermissionWatcher
{
public:
    IntercomListenPermissionWatcher(
        qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_roomId;
};
