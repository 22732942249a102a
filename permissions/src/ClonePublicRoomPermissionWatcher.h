/*
 * Declares the watcher for cloning one public room.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class ClonePublicRoomPermissionWatcher : public PermissionWatcher
{
public:
    ClonePublicRoomPermissionWatcher(
        qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    /* Id of the room to be copied, which is also the room where the requester's membership is
       checked. */
    qint64 m_roomId;
};
