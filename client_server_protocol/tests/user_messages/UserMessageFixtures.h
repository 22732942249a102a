/*
 * Supplies fixed sample values for the message tests: permission sets, a user with its picture,
 * and three kinds of server options. The functions are inline, so several test sources can include
 * the header. The option builders all take their secret fields from adminSecret, which lets
 * SecretMaskingTest encode an options object and then search the log for that same text.
 */
#pragma once

#include "model/permissions_options/src/DirectoryFieldMapping.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserStatus.h"
#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QString>

namespace users_test {

inline GlobalPermissions mixedGlobalPermissions()
{
    // Uses all three states, with no two neighbours equal, so a decoder that shifts or swaps
    // adjacent permissions gives a different result.
    return GlobalPermissions(PermissionState::Denied, PermissionState::Granted,
        PermissionState::Inherited, PermissionState::Granted, PermissionState::Denied,
        PermissionState::Inherited, PermissionState::Granted);
}

inline RoomPermissions mixedRoomPermissions()
{
    const PermissionState d = PermissionState::Denied;
    const PermissionState g = PermissionState::Granted;
    const PermissionState i = PermissionState::Inherited;
    // Twenty-five values: the run d, g, i eight times, then a final g. Shifting by one or two
    // places shows up, but swapping two entries three places apart inside the run does not.
    return RoomPermissions(
        d, g, i, d, g, i, d, g, i, d, g, i, d, g, i, d, g, i, d, g, i, d, g, i, g);
}

inline UserProperties sampleUserProperties()
{
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Ada"));
    properties.setLastName(QStringLiteral("Lovelace"));
    properties.setEmailAddresses({ QStringLiteral("ada@example.com") });
    return properties;
}

// Users made with different ids are otherwise identical by default, so tests tell them apart by
// id.
inline User sampleUser(qint64 userId, const QString& userName = QStringLiteral("ada"))
{
    return User(userId, userName, QStringLiteral("hash"), UserStatus(UserStatus::Active), false,
        sampleUserProperties(), 100, 200);
}

inline UserPicture sampleUserPicture(qint64 userId = 7)
{
    return UserPicture(userId, QByteArray::fromHex("ffd8ffe0"), UserPictureProperties(), 100, 200);
}

inline const QString& adminSecret()
{
    // A function-local static, built on the first call, so the returned reference stays valid for
    // later callers.
    static const QString secret = QStringLiteral("S3cretAdminPw");
    return secret;
}

inline DirectoryServerOptions sampleDirectoryServerOptions()
{
    return DirectoryServerOptions(true, HostPort(QStringLiteral("ldap.example.com"), 636), true,
        QStringLiteral("cn=admin"), adminSecret(), QStringLiteral("ou=users"),
        QStringLiteral("uid"), true, 60000, DirectoryFieldMapping());
}

inline ServerPushNotificationOptions samplePushOptions()
{
    // The secret fills two separate fields of the Android options, so masking one of them is not
    // enough.
    return ServerPushNotificationOptions(true, false, true, false,
        CustomPushOptionsForAndroid(QStringLiteral("project"), QStringLiteral("app"), adminSecret(),
            QStringLiteral("keyid"), adminSecret(), QStringLiteral("svc@example.com"),
            QStringLiteral("https://token.example.com")),
        CustomPushOptionsForIOS());
}

inline SmtpServerOptions sampleSmtpOptions()
{
    return SmtpServerOptions(QStringLiteral("smtp.example.com"), 587, QStringLiteral("mailer"),
        adminSecret(), QStringLiteral("noreply@example.com"), QStringLiteral("Server"), false,
        false);
}

} // namespace users_test
