/*
 * Decides whether the requester may renew the web API access token of a given owner. Active
 * administrators pass for any owner, while others pass only for themselves and only with the
 * global right.
 */
#include "permissions/src/CanRenewWebApiAccessTokenPermissionWatcher.h"

#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"

CanRenewWebApiAccessTokenPermissionWatcher::CanRenewWebApiAccessTokenPermissionWatcher(
    qint64 ownerUserId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_ownerUserId(ownerUserId)
{
    refresh();
}

PermissionWatcher* CanRenewWebApiAccessTokenPermissionWatcher::clone(QObject* parent) const
{
    return new CanRenewWebApiAccessTokenPermissionWatcher(
        m_ownerUserId, requesterUserId(), engine(), parent);
}

Permission CanRenewWebApiAccessTokenPermissionWatcher::determinePermission() const
{
    // Tested first, so an administrator does not need the global right even for his own token.
    if (isActiveAdmin())
        return Permission::granted();
    if (m_ownerUserId == requesterUserId()) {
        return globalRights().canRenewWebApiAccessToken() == PermissionState::Granted
            ? Permission::granted()
            : Permission::denied();
    }
    // Reached when, for example, requester 6 who is no administrator asks about owner 5.
    return Permission::denied();
}
