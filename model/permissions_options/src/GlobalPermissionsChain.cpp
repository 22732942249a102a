/*
 * Stacks permission levels and resolves each permission on its own. Each accessor passes a getter
 * to chainOf(), which collects that field from every level into a PermissionStateChain;
 * derivative() then takes the effective state of all seven chains. The chains are rebuilt on each
 * call, so a level appended later is seen by the next call.
 */
#include "model/permissions_options/src/GlobalPermissionsChain.h"

void GlobalPermissionsChain::append(const GlobalPermissions& level) { m_levels.append(level); }

PermissionStateChain GlobalPermissionsChain::canCreatePrivateRoom() const
{
    return chainOf(&GlobalPermissions::canCreatePrivateRoom);
}

PermissionStateChain GlobalPermissionsChain::canCreatePublicRoom() const
{
    return chainOf(&GlobalPermissions::canCreatePublicRoom);
}

PermissionStateChain GlobalPermissionsChain::canSeeOtherUsersPropertiesPersonalDetails() const
{
    return chainOf(&GlobalPermissions::canSeeOtherUsersPropertiesPersonalDetails);
}

PermissionStateChain GlobalPermissionsChain::canChangePassword() const
{
    return chainOf(&GlobalPermissions::canChangePassword);
}

PermissionStateChain GlobalPermissionsChain::uiCanSeeTaskBoard() const
{
    return chainOf(&GlobalPermissions::uiCanSeeTaskBoard);
}

PermissionStateChain GlobalPermissionsChain::uiCanSeeMeetingBoard() const
{
    return chainOf(&GlobalPermissions::uiCanSeeMeetingBoard);
}

PermissionStateChain GlobalPermissionsChain::canRenewWebApiAccessToken() const
{
    return chainOf(&GlobalPermissions::canRenewWebApiAccessToken);
}

GlobalPermissions GlobalPermissionsChain::derivative() const
{
    // With basic Granted and personal Inherited a field ends as Granted; with personal Denied it
    // ends as Denied. It stays Inherited if no level fixes it, as in an empty chain.
    return GlobalPermissions(canCreatePrivateRoom().derivativeState(),
        canCreatePublicRoom().derivativeState(),
        canSeeOtherUsersPropertiesPersonalDetails().derivativeState(),
        canChangePassword().derivativeState(), uiCanSeeTaskBoard().derivativeState(),
        uiCanSeeMeetingBoard().derivativeState(), canRenewWebApiAccessToken().derivativeState());
}

PermissionStateChain GlobalPermissionsChain::chainOf(
    const PermissionState& (GlobalPermissions::*field)() const) const
{
    PermissionStateChain chain;
    // The order of m_levels becomes the order of the states, so later levels win. With the flag
    // false, append() takes every state unchanged.
    for (const GlobalPermissions& level : m_levels)
        chain.append((level.*field)(), false);
    return chain;
}
