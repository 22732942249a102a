#pragma once

#include "model/permissions_options/src/PermissionState.h"

#include <QByteArray>
#include <QString>

/// The seven server-wide permissions of a user on one level: the server's basic level or a
/// user's personal level.
class GlobalPermissions
{
public:
    GlobalPermissions();
    GlobalPermissions(const PermissionState& canCreatePrivateRoom,
        const PermissionState& canCreatePublicRoom,
        const PermissionState& canSeeOtherUsersPropertiesPersonalDetails,
        const PermissionState& canChangePassword, const PermissionState& uiCanSeeTaskBoard,
        const PermissionState& uiCanSeeMeetingBoard,
        const PermissionState& canRenewWebApiAccessToken);

    const PermissionState& canCreatePrivateRoom() const { return m_canCreatePrivateRoom; }
    const PermissionState& canCreatePublicRoom() const { return m_canCreatePublicRoom; }
    const PermissionState& canSeeOtherUsersPropertiesPersonalDetails() const
    {
        return m_canSeeOtherUsersPropertiesPersonalDetails;
    }
    const PermissionState& canChangePassword() const { return m_canChangePassword; }
    const PermissionState& uiCanSeeTaskBoard() const { return m_uiCanSeeTaskBoard; }
    const PermissionState& uiCanSeeMeetingBoard() const { return m_uiCanSeeMeetingBoard; }
    const PermissionState& canRenewWebApiAccessToken() const { return m_canRenewWebApiAccessToken; }

    static const GlobalPermissions& allGranted();
    static const GlobalPermissions& allDenied();

    bool operator==(const GlobalPermissions& other) const;
    bool operator!=(const GlobalPermissions& other) const { return !(*this == other); }

    QByteArray toByteArray() const;
    /// Reads the current map form or the older two-Bool form. False, with `result` unchanged,
    /// for bytes that are neither.
    static bool fromByteArray(const QByteArray& bytes, GlobalPermissions* result);
    /// All Inherited with the reader applied: unreadable bytes give all Inherited.
    static GlobalPermissions fromByteArray(const QByteArray& bytes);
    static bool tryFromOldByteArrayFormat(const QByteArray& bytes, GlobalPermissions* result);

    QString toString() const;

private:
    PermissionState m_canCreatePrivateRoom;
    PermissionState m_canCreatePublicRoom;
    PermissionState m_canSeeOtherUsersPropertiesPersonalDetails;
    PermissionState m_canChangePassword;
    PermissionState m_uiCanSeeTaskBoard;
    PermissionState m_uiCanSeeMeetingBoard;
    PermissionState m_canRenewWebApiAccessToken;
};
