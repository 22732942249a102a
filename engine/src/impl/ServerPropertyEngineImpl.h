/*
 * Declares the engine that gives typed access to server-wide settings such as default permissions,
 * access tokens, mail options and the server id. Each setting has a getter and a setter, and the
 * server id can also be reset. Two private helpers look a property up by its type and write it
 * back, so one table serves settings of quite different types. Changes are announced through the
 * engineEvent signal.
 */
#pragma once

#include "engine/src/ServerPropertyEngine.h"

class Engine;
class EngineEvent;
class ServerProperty;
class ServerPropertyType;
class Storage;

namespace engine_impl {

/// Keeps no state: every call reads or writes the storage's server property table.
class ServerPropertyEngineImpl : public ServerPropertyEngine
{
    Q_OBJECT

public:
    ServerPropertyEngineImpl(Storage* storage, Engine* engine);

    GlobalPermissions basicGlobalPermissions() override;
    void setBasicGlobalPermissions(const GlobalPermissions& permissions) override;
    RoomPermissions basicPublicRoomPermissions() override;
    void setBasicPublicRoomPermissions(const RoomPermissions& permissions) override;
    RoomPermissions basicPrivateRoomPermissions() override;
    void setBasicPrivateRoomPermissions(const RoomPermissions& permissions) override;
    WebApiAccessTokens webApiAccessTokens() override;
    void setWebApiAccessTokens(const WebApiAccessTokens& tokens) override;
    ServerPushNotificationOptions serverPushNotificationOptions() override;
    void setServerPushNotificationOptions(const ServerPushNotificationOptions& options) override;
    DirectoryServerOptions directoryServerOptions() override;
    void setDirectoryServerOptions(const DirectoryServerOptions& options) override;
    SmtpServerOptions smtpServerOptions() override;
    void setSmtpServerOptions(const SmtpServerOptions& options) override;
    UserSelfRegistrationOptions userSelfRegistrationOptions() override;
    void setUserSelfRegistrationOptions(const UserSelfRegistrationOptions& options) override;
    QByteArray serverId() override;
    void setServerId(const QByteArray& serverId) override;
    void resetServerId() override;
    SelfSignedSslCertificateOptions selfSignedSslCertificateOptions() override;
    void setSelfSignedSslCertificateOptions(
        const SelfSignedSslCertificateOptions& options) override;
    WebClientOptions webClientOptions() override;
    void setWebClientOptions(const WebClientOptions& options) override;

signals:
    // The event travels as a reference to its base type, so a directly connected slot has to use
    // it before it returns.
    void engineEvent(const EngineEvent& event);

private:
    // Returned by value: a change to the result reaches the table only through setServerProperty.
    ServerProperty findServerProperty(const ServerPropertyType& type) const;
    /// Writes and announces the property unless the stored one of its type is equal.
    void setServerProperty(const ServerProperty& serverProperty);
    // Static and without arguments, so it sees neither the storage nor the current id and cannot
    // compare the new one with it.
    static QByteArray nextRandomServerId();

    // No destructor is declared to release it, so the storage has to outlive this engine.
    Storage* m_storage;
    // Every sub-engine can reach its siblings through the engine; this one needs none yet.
    [[maybe_unused]] Engine* m_engine;
};

} // namespace engine_impl
