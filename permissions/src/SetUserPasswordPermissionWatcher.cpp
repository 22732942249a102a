/*
 * Settles who may set a user's password. An active administrator passes at once; anyone else may
 * act on himself alone, and then needs either a pending forced change or the global right to
 * change passwords.
 */
#include "permissions/src/SetUserPasswordPermissionWatcher.h"

#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"

SetUserPasswordPermissionWatcher::SetUserPasswordPermissionWatcher(
    qint64 targetUserId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_targetUserId(targetUserId)
{
    refresh();
}

PermissionWatcher* SetUserPasswordPermissionWatcher::clone(QObject* parent) const
{
    return new SetUserPasswordPermissionWatcher(
        m_targetUserId, requesterUserId(), engine(), parent);
}

Permission SetUserPasswordPermissionWatcher::determinePermission() const
{
    // Decided before the target is looked up, so this grant does not tell whether the target
    // exists.
    if (isActiveAdmin())
        return Permission::granted();
    // Past this line the target and the requester are the same user.
    if (m_targetUserId != requesterUserId())
        return Permission::denied();
    const User user = findUser(m_targetUserId);
    if (user.isNull())
        return Permission::denied();
    // A forced change must stay possible, or the user could never log in again.
    if (user.properties().isUserForcedToChangeItsPassword())
        return Permission::granted();
    // Asked last, so that withholding the global right cannot block a forced change. A state other
    // than Granted is a denial.
    return globalRights().canChangePassword() == PermissionState::Granted ? Permission::granted()
                                                                          : Permission::denied();
}
