/*
 * Grants user search to a requester whose effective global rights allow creating a private or a
 * public room; either is enough. The denial is given without a reason.
 */
#include "permissions/src/SearchUserPermissionWatcher.h"

#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"

SearchUserPermissionWatcher::SearchUserPermissionWatcher(
    qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    refresh();
}

PermissionWatcher* SearchUserPermissionWatcher::clone(QObject* parent) const
{
    return new SearchUserPermissionWatcher(requesterUserId(), engine(), parent);
}

Permission SearchUserPermissionWatcher::determinePermission() const
{
    // Effective rights contain no Inherited state, so anything other than Granted is a real
    // denial.
    const GlobalPermissions rights = globalRights();
    return rights.canCreatePrivateRoom() == PermissionState::Granted
            || rights.canCreatePublicRoom() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
