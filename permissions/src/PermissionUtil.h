#pragma once

#include <QtGlobal>

class Engine;
class GlobalPermissions;
class RoomPermissions;

/// The effective permissions of a user as the permission rules see them: resolved through the
/// server's basic levels and the user's, room's and membership's own levels, without Inherited
/// states and with the dependent rights switched off. Stateless; main thread only (it reads the
/// engine). Whatever is missing yields everything denied.
class PermissionUtil
{
public:
    static GlobalPermissions finalPersonalGlobalPermissions(qint64 userId, Engine* engine);
    static RoomPermissions finalPersonalRoomPermissions(
        qint64 userId, qint64 roomId, Engine* engine);

    /// Inherited becomes Denied; a right that depends on a denied one is denied too.
    static GlobalPermissions consistentForPermissionWatchers(const GlobalPermissions& permissions);
    static RoomPermissions consistentForPermissionWatchers(const RoomPermissions& permissions);
};
