/*
 * Lets a user's profile be updated by the user himself or by an active administrator. The state of
 * the target is checked before either of them, so a missing user or a running deletion refuses
 * both.
 */
#include "permissions/src/UpdateUserProfilePermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserStatus.h"

UpdateUserProfilePermissionWatcher::UpdateUserProfilePermissionWatcher(
    qint64 targetUserId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_targetUserId(targetUserId)
{
    refresh();
}

PermissionWatcher* UpdateUserProfilePermissionWatcher::clone(QObject* parent) const
{
    return new UpdateUserProfilePermissionWatcher(
        m_targetUserId, requesterUserId(), engine(), parent);
}

Permission UpdateUserProfilePermissionWatcher::determinePermission() const
{
    const User target = findUser(m_targetUserId);
    if (target.isNull())
        return Permission::denied(EngineError::msgUserNotFoundByUserId(m_targetUserId));
    // Must stay above the two grants, or the user himself and administrators could still change a
    // profile that is being deleted.
    if (target.status() == UserStatus::DeletionInProgress)
        return Permission::denied(QStringLiteral("User deletion is in progress."));
    if (m_targetUserId == requesterUserId())
        return Permission::granted();
    if (isActiveAdmin())
        return Permission::granted();
    // Other requesters get a denial without a reason.
    return Permission::denied();
}
