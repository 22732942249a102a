/*
 * Grants when the requester is an active administrator and otherwise denies with a fixed text;
 * there is no target id, so the requester alone decides the result.
 */
#include "permissions/src/AdminActionPermissionWatcher.h"

AdminActionPermissionWatcher::AdminActionPermissionWatcher(
    qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    refresh();
}

PermissionWatcher* AdminActionPermissionWatcher::clone(QObject* parent) const
{
    return new AdminActionPermissionWatcher(requesterUserId(), engine(), parent);
}

Permission AdminActionPermissionWatcher::determinePermission() const
{
    if (isActiveAdmin())
        return Permission::granted();
    return Permission::denied(QStringLiteral("Admin rights required"));
}
