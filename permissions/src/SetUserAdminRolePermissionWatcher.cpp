/*
 * Decides whether an administrator may grant or revoke the admin role of another user. The
 * requester's own role is checked first, so others get a bare denial that does not tell whether
 * the target exists.
 */
#include "permissions/src/SetUserAdminRolePermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/users_rooms/src/User.h"

SetUserAdminRolePermissionWatcher::SetUserAdminRolePermissionWatcher(
    qint64 targetUserId, qint64 requesterUserId, bool isAdmin, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_targetUserId(targetUserId)
    , m_isAdmin(isAdmin)
{
    refresh();
}

PermissionWatcher* SetUserAdminRolePermissionWatcher::clone(QObject* parent) const
{
    return new SetUserAdminRolePermissionWatcher(
        m_targetUserId, requesterUserId(), m_isAdmin, engine(), parent);
}

Permission SetUserAdminRolePermissionWatcher::determinePermission() const
{
    if (!isActiveAdmin())
        return Permission::denied();
    // Applies in both directions, so an administrator cannot drop his own role either.
    if (m_targetUserId == requesterUserId())
        return Permission::denied(
            QStringLiteral("You can't enable or disable the admin role for yourself."));
    const User target = findUser(m_targetUserId);
    if (target.isNull())
        return Permission::denied(EngineError::msgUserNotFoundByUserId(m_targetUserId));
    // m_isAdmin is the wanted state, so equality means there is nothing to change: true for an
    // existing administrator is refused, and so is false for an ordinary user.
    if (m_isAdmin == target.isAdmin()) {
        return Permission::denied(QStringLiteral("The user already is ")
            + (m_isAdmin ? QString() : QStringLiteral("not")) + QStringLiteral(" admin"));
    }
    return Permission::granted();
}
