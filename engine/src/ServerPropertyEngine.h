#pragma once

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

class DirectoryServerOptions;
class GlobalPermissions;
class RoomPermissions;
class SelfSignedSslCertificateOptions;
class ServerPushNotificationOptions;
class SmtpServerOptions;
class UserSelfRegistrationOptions;
class WebApiAccessTokens;
class WebClientOptions;

/// The server-wide settings, one stored property per type. Getters give a type's default
/// while nothing is stored; setters store and announce only a value that differs.
/// Main thread only; a failed check logs one critical line and changes nothing.
class ServerPropertyEngine : public QObject
{
public:
    explicit ServerPropertyEngine(QObject* parent);

    virtual GlobalPermissions basicGlobalPermissions() = 0;
    virtual void setBasicGlobalPermissions(const GlobalPermissions& permissions) = 0;
    virtual RoomPermissions basicPublicRoomPermissions() = 0;
    virtual void setBasicPublicRoomPermissions(const RoomPermissions& permissions) = 0;
    virtual RoomPermissions basicPrivateRoomPermissions() = 0;
    virtual void setBasicPrivateRoomPermissions(const RoomPermissions& permissions) = 0;
    virtual WebApiAccessTokens webApiAccessTokens() = 0;
    virtual void setWebApiAccessTokens(const WebApiAccessTokens& tokens) = 0;
    virtual ServerPushNotificationOptions serverPushNotificationOptions() = 0;
    virtual void setServerPushNotificationOptions(const ServerPushNotificationOptions& options) = 0;
    virtual DirectoryServerOptions directoryServerOptions() = 0;
    virtual void setDirectoryServerOptions(const DirectoryServerOptions& options) = 0;
    virtual SmtpServerOptions smtpServerOptions() = 0;
    virtual void setSmtpServerOptions(const SmtpServerOptions& options) = 0;
    virtual UserSelfRegistrationOptions userSelfRegistrationOptions() = 0;
    virtual void setUserSelfRegistrationOptions(const UserSelfRegistrationOptions& options) = 0;
    /// On the server, a missing or empty id is made, stored and announced on first read.
    virtual QByteArray serverId() = 0;
    virtual void setServerId(const QByteArray& serverId) = 0;
    virtual void resetServerId() = 0;
    virtual SelfSignedSslCertificateOptions selfSignedSslCertificateOptions() = 0;
    virtual void setSelfSignedSslCertificateOptions(const SelfSignedSslCertificateOptions& options)
        = 0;
    virtual WebClientOptions webClientOptions() = 0;
    virtual void setWebClientOptions(const WebClientOptions& options) = 0;
};
