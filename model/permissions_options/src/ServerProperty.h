#pragma once

#include "model/permissions_options/src/ServerPropertyType.h"

#include <QByteArray>
#include <QString>

class DirectoryServerOptions;
class GlobalPermissions;
class RoomPermissions;
class SelfSignedSslCertificateOptions;
class ServerPushNotificationOptions;
class SmtpServerOptions;
class UserSelfRegistrationOptions;
class WebApiAccessTokens;
class WebClientOptions;

/// A run-time setting of the whole server: a type and the byte form of the record that the
/// type names.
class ServerProperty
{
public:
    /// The null property (type Undefined, no data): what the storage gives for a missing type.
    ServerProperty();
    ServerProperty(const ServerPropertyType& type, const QByteArray& data);

    bool isNull() const { return m_isNull; }
    const ServerPropertyType& type() const { return m_type; }
    const QByteArray& data() const { return m_data; }

    bool operator==(const ServerProperty& other) const;
    bool operator!=(const ServerProperty& other) const { return !(*this == other); }

    static ServerProperty fromBasicGlobalPermissions(const GlobalPermissions& permissions);
    static ServerProperty fromWebApiAccessTokens(const WebApiAccessTokens& tokens);
    static ServerProperty fromBasicPublicRoomPermissions(const RoomPermissions& permissions);
    static ServerProperty fromBasicPrivateRoomPermissions(const RoomPermissions& permissions);
    static ServerProperty fromServerPushNotificationOptions(
        const ServerPushNotificationOptions& options);
    static ServerProperty fromDirectoryServerOptions(const DirectoryServerOptions& options);
    static ServerProperty fromSmtpServerOptions(const SmtpServerOptions& options);
    static ServerProperty fromUserSelfRegistrationOptions(
        const UserSelfRegistrationOptions& options);
    static ServerProperty fromServerId(const QByteArray& id);
    static ServerProperty fromSelfSignedSslCertificateOptions(
        const SelfSignedSslCertificateOptions& options);
    static ServerProperty fromWebClientOptions(const WebClientOptions& options);

    // The basic permissions resolve against all-granted: whatever the stored value leaves
    // Inherited (or a property of another type, or unreadable data) comes out Granted.
    GlobalPermissions toBasicGlobalPermissions() const;
    RoomPermissions toBasicPublicRoomPermissions() const;
    RoomPermissions toBasicPrivateRoomPermissions() const;

    // A property of another type gives the record's null value (an empty token table, empty
    // id bytes), without a message.
    WebApiAccessTokens toWebApiAccessTokens() const;
    ServerPushNotificationOptions toServerPushNotificationOptions() const;
    DirectoryServerOptions toDirectoryServerOptions() const;
    SmtpServerOptions toSmtpServerOptions() const;
    UserSelfRegistrationOptions toUserSelfRegistrationOptions() const;
    QByteArray toServerId() const;
    SelfSignedSslCertificateOptions toSelfSignedSslCertificateOptions() const;
    WebClientOptions toWebClientOptions() const;

    /// Rebuilds a stored property so that it carries the current byte form of its record; an
    /// unknown type logs a critical message and gives the null property.
    static ServerProperty fromTypeAndData(const ServerPropertyType& type, const QByteArray& data);

    QString toString() const;

private:
    RoomPermissions toBasicRoomPermissions(ServerPropertyType::Value type) const;

    bool m_isNull;
    ServerPropertyType m_type;
    QByteArray m_data;
};
