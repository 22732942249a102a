/*
 * Decides whether an administrator may move another user to a new status. Two separate conditions
 * apply to the target's present status: the caller's list must contain it, and the status itself
 * must allow the step to the new one. The refusals that concern the target name their reason,
 * while a requester without the admin role gets a bare denial.
 */
#include "permissions/src/SetUserStatusPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/users_rooms/src/User.h"

SetUserStatusPermissionWatcher::SetUserStatusPermissionWatcher(qint64 targetUserId,
    const QList<UserStatus>& acceptedCurrentStatuses, const UserStatus& newStatus,
    qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_targetUserId(targetUserId)
    , m_acceptedCurrentStatuses(acceptedCurrentStatuses)
    , m_newStatus(newStatus)
{
    refresh();
}

PermissionWatcher* SetUserStatusPermissionWatcher::clone(QObject* parent) const
{
    return new SetUserStatusPermissionWatcher(m_targetUserId, m_acceptedCurrentStatuses,
        m_newStatus, requesterUserId(), engine(), parent);
}

Permission SetUserStatusPermissionWatcher::determinePermission() const
{
    if (!isActiveAdmin())
        return Permission::denied();
    if (m_targetUserId == requesterUserId())
        return Permission::denied(QStringLiteral("You can't set user status for yourself."));
    const User target = findUser(m_targetUserId);
    if (target.isNull())
        return Permission::denied(EngineError::msgUserNotFoundByUserId(m_targetUserId));
    // Keep target as a named local: this reference is used until the last message is built.
    const UserStatus& current = target.status();
    // An empty list refuses every target, as it contains no status.
    if (!m_acceptedCurrentStatuses.contains(current))
        return Permission::denied(QStringLiteral("Wrong current UserStatus: ") + current.name());
    // Being in the accepted list is not enough: a listed status is still refused when it has no
    // transition to the new one.
    if (!current.isTransitionAllowed(m_newStatus.value())) {
        return Permission::denied(QStringLiteral("Wrong user status transition for user ")
            + target.displayName() + QStringLiteral(": from ") + current.name()
            + QStringLiteral(" to ") + m_newStatus.name());
    }
    return Permission::granted();
}
