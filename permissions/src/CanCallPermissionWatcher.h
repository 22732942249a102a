#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Starting a call in a room. In a private room the other member must be able to take part too.
class CanCallPermissionWatcher : public PermissionWatcher
{
public:
    CanCallPermissionWatcher(
        qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    static bool canListenAndTalk(const RoomPermissions& rights);

    qint64 m_roomId;
};
