#pragma once

#include <QString>
#include <QtGlobal>

/// What a server property holds; at most one property of each type exists.
class ServerPropertyType
{
public:
    enum Value : qint8 {
        Undefined = 0,
        BasicGlobalPermissions = 1,
        WebApiAccessTokens = 2,
        BasicPublicRoomPermissions = 3,
        BasicPrivateRoomPermissions = 4,
        ServerPushNotificationOptions = 7,
        DirectoryServerOptions = 8,
        SmtpServerOptions = 9,
        UserSelfRegistrationOptions = 10,
        ServerId = 11,
        SelfSignedSslCertificateOptions = 12,
        WebClientOptions = 13,
    };

    ServerPropertyType(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    QString name() const;
    /// Numbers outside the enumeration (6 included) log a critical message and give Undefined.
    static ServerPropertyType fromInt(int intValue);

    bool operator==(const ServerPropertyType& other) const { return m_value == other.m_value; }
    bool operator!=(const ServerPropertyType& other) const { return m_value != other.m_value; }

private:
    qint8 m_value;
};
