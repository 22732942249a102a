#pragma once

#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionStateChain.h"

#include <QList>

/// Global permission levels, most general first (basic, then personal), resolved field by
/// field. No level is restrict-only.
class GlobalPermissionsChain
{
public:
    GlobalPermissionsChain() = default;

    void append(const GlobalPermissions& level);

    PermissionStateChain canCreatePrivateRoom() const;
    PermissionStateChain canCreatePublicRoom() const;
    PermissionStateChain canSeeOtherUsersPropertiesPersonalDetails() const;
    PermissionStateChain canChangePassword() const;
    PermissionStateChain uiCanSeeTaskBoard() const;
    PermissionStateChain uiCanSeeMeetingBoard() const;
    PermissionStateChain canRenewWebApiAccessToken() const;

    /// The effective permissions: per field, the last level's state that is not Inherited.
    GlobalPermissions derivative() const;

private:
    PermissionStateChain chainOf(const PermissionState& (GlobalPermissions::*field)() const) const;

    QList<GlobalPermissions> m_levels;
};
