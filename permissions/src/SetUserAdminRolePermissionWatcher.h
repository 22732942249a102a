/*
 * Keeps the target and the wanted role from construction on, so that clone() can put the same
 * question again under another parent.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Granting or revoking another user's administrator role.
class SetUserAdminRolePermissionWatcher : public PermissionWatcher
{
public:
    SetUserAdminRolePermissionWatcher(qint64 targetUserId, qint64 requesterUserId, bool isAdmin,
        Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_targetUserId;
    // The wanted state: true asks to grant the role, false to revoke it.
    bool m_isAdmin;
};
