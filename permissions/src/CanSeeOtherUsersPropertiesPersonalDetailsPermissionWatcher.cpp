/*
 * Decides whether the requester may see the personal details of other users, from a single global
 * right. No target user is held, so one decision covers all other users.
 */
#include "permissions/src/CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher.h"

#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"

CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher::
    CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher(
        qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    refresh();
}

PermissionWatcher* CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher::clone(
    QObject* parent) const
{
    return new CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher(
        requesterUserId(), engine(), parent);
}

Permission CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher::determinePermission() const
{
    // Only the Granted state passes; any other value of the right ends in a denial without a text.
    return globalRights().canSeeOtherUsersPropertiesPersonalDetails() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
