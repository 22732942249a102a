/*
 * Gives each server property type a readable name and turns plain numbers back into types. Both
 * switches list the enumerators by hand, so a new enumerator has to be added to each of them:
 * without its case in name() it shows as a bare number, and without its case in fromInt() it is
 * turned into Undefined.
 */
#include "model/permissions_options/src/ServerPropertyType.h"

#include <QDebug>

ServerPropertyType::ServerPropertyType(Value value)
    : m_value(value)
{ }

QString ServerPropertyType::name() const
{
    // The switch runs over a qint8, not over the enumeration, so compilers do not warn about an
    // enumerator without a case.
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case BasicGlobalPermissions:
        return QStringLiteral("BasicGlobalPermissions");
    case WebApiAccessTokens:
        return QStringLiteral("WebApiAccessTokens");
    case BasicPublicRoomPermissions:
        return QStringLiteral("BasicPublicRoomPermissions");
    case BasicPrivateRoomPermissions:
        return QStringLiteral("BasicPrivateRoomPermissions");
    case ServerPushNotificationOptions:
        return QStringLiteral("ServerPushNotificationOptions");
    case DirectoryServerOptions:
        return QStringLiteral("DirectoryServerOptions");
    case SmtpServerOptions:
        return QStringLiteral("SmtpServerOptions");
    case UserSelfRegistrationOptions:
        return QStringLiteral("UserSelfRegistrationOptions");
    case ServerId:
        return QStringLiteral("ServerId");
    case SelfSignedSslCertificateOptions:
        return QStringLiteral("SelfSignedSslCertificateOptions");
    case WebClientOptions:
        return QStringLiteral("WebClientOptions");
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(m_value);
}

ServerPropertyType ServerPropertyType::fromInt(int intValue)
{
    // The full int is compared before it is narrowed to the qint8 enumeration. With the cast
    // first, 257 would wrap to 1 and pass as BasicGlobalPermissions; here it matches no case and
    // ends as Undefined.
    switch (intValue) {
    case Undefined:
    case BasicGlobalPermissions:
    case WebApiAccessTokens:
    case BasicPublicRoomPermissions:
    case BasicPrivateRoomPermissions:
    case ServerPushNotificationOptions:
    case DirectoryServerOptions:
    case SmtpServerOptions:
    case UserSelfRegistrationOptions:
    case ServerId:
    case SelfSignedSslCertificateOptions:
    case WebClientOptions:
        return ServerPropertyType(static_cast<Value>(intValue));
    }
    qCritical() << "Unexpected value:" << intValue;
    return ServerPropertyType(Undefined);
}
