/*
 * Turns the type of a changed server property into a network message and an audience for it.
 * Permission defaults go to all users' sessions; directory, SMTP and web client settings go to
 * administrators, the first two after a helper has rebuilt them without their password. Push
 * options take a path of their own, because one change can concern administrators, Android clients
 * or both. That path compares the old value with the new one, while the other cases send without
 * comparing.
 */
#include "server/src/ServerPropertyChangedEngineEventHandler.h"

#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsChangedEvent.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsChangedEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/FirebaseOptions.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "model/users_rooms/src/ClientType.h"
#include "model/users_rooms/src/UserSet.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

namespace {

// The value is rebuilt through the constructor, so the arguments count by position: the empty
// string in fifth place stands where the administrator password goes. Everything else is copied,
// so administrators still see the full connection and sync settings.
DirectoryServerOptions withoutAdminPassword(const DirectoryServerOptions& options)
{
    return DirectoryServerOptions(options.isDirectoryServerEnabled(), options.hostPort(),
        options.isSslEnabled(), options.adminDn(), QString(), options.baseDnForUserAuth(),
        options.attrNameForUserAuth(), options.isUserSyncEnabled(),
        options.userSyncIntervalInMillis(), options.fieldMapping());
}

// The SMTP account's password never leaves the server either: administrators set it, they do
// not read it back.
SmtpServerOptions withoutPassword(const SmtpServerOptions& options)
{
    // Null options go out as they are; only set ones are rebuilt, with the empty string in fourth
    // place, after the user name.
    if (options.isNull())
        return options;
    return SmtpServerOptions(options.smtpServerHost(), options.smtpServerPort(), options.userName(),
        QString(), options.senderEmail(), options.senderDisplayName(), options.useSmtpsProtocol(),
        options.isUnencryptedSmtpConnectionAllowed());
}

} // namespace

ServerPropertyChangedEngineEventHandler::ServerPropertyChangedEngineEventHandler(
    OrlimoServer* server, QObject* parent)
    : QObject(parent)
    , m_server(server)
{ }

// The permission and directory cases read the value back from the property engine, so the new
// value must be stored there before this runs. The SMTP and web client cases take it from the
// event itself.
void ServerPropertyChangedEngineEventHandler::handle(const ServerPropertyChangedEngineEvent& event)
{
    using namespace client_server_protocol;
    ServerPropertyEngine* properties = m_server->engine()->serverPropertyEngine();
    switch (event.m_serverProperty.type().value()) {
    case ServerPropertyType::BasicGlobalPermissions:
        sendToAllUsers(BasicGlobalPermissionsChangedEvent(properties->basicGlobalPermissions()));
        break;
    case ServerPropertyType::BasicPublicRoomPermissions:
        sendToAllUsers(
            BasicPublicRoomPermissionsChangedEvent(properties->basicPublicRoomPermissions()));
        break;
    case ServerPropertyType::BasicPrivateRoomPermissions:
        sendToAllUsers(
            BasicPrivateRoomPermissionsChangedEvent(properties->basicPrivateRoomPermissions()));
        break;
    case ServerPropertyType::ServerPushNotificationOptions:
        handlePushNotificationOptionsChanged(event);
        break;
    case ServerPropertyType::DirectoryServerOptions:
        // The password is emptied before the message is built, because sendToAdminsOnly passes on
        // whatever it is given.
        sendToAdminsOnly(DirectoryServerOptionsChangedEvent(
            withoutAdminPassword(properties->directoryServerOptions())));
        break;
    case ServerPropertyType::SmtpServerOptions:
        sendToAdminsOnly(SmtpServerOptionsChangedEvent(
            withoutPassword(event.m_serverProperty.toSmtpServerOptions())));
        break;
    case ServerPropertyType::WebClientOptions:
        sendToAdminsOnly(WebClientOptionsChangedEvent(event.m_serverProperty.toWebClientOptions()));
        break;
    // Other property types send nothing to clients from here.
    default:
        break;
    }
}

// Makes two independent decisions from the old and the new value. Administrators hear of any
// difference in the options, Android clients only of one in the Firebase part. A change outside
// that part therefore reaches administrators alone and ends no session.
void ServerPropertyChangedEngineEventHandler::handlePushNotificationOptionsChanged(
    const ServerPropertyChangedEngineEvent& event)
{
    using namespace client_server_protocol;
    // The new value comes from the engine and the old one from the event. If this ran before the
    // engine had stored the change, both comparisons below would see the old value twice and send
    // nothing.
    const ServerPushNotificationOptions current
        = m_server->engine()->serverPropertyEngine()->serverPushNotificationOptions();
    const ServerPushNotificationOptions previous
        = event.m_oldServerProperty.toServerPushNotificationOptions();
    if (current != previous) {
        // The key is emptied in a copy, because the Firebase options below are still derived from
        // the complete value. The comparison above also uses complete values, so what is hidden
        // from the message can still count as a change.
        ServerPushNotificationOptions withoutPrivateKey = current;
        ServerPushNotificationOptions::setPrivateKeyInCustomPushOptionsForAndroid(
            QString(), &withoutPrivateKey);
        sendToAdminsOnly(ServerPushNotificationOptionsChangedEvent(withoutPrivateKey));
    }
    const FirebaseOptions firebaseOptions = current.toFirebaseOptions();
    if (firebaseOptions != previous.toFirebaseOptions()) {
        // The connected Android clients are told first. The clean-up that follows spares sessions
        // with a connection, so it does not end the session of a client that was just reached.
        ConnectionSelector(m_server)
            .connectionsByClientType(ClientType::Android)
            .sendToAll(FirebaseOptionsChangedEvent(firebaseOptions));
        deleteInactiveAndroidSessions();
    }
}

void ServerPropertyChangedEngineEventHandler::sendToAllUsers(
    const client_server_protocol::NetworkMessage& message)
{
    ConnectionSelector(m_server).connectionForEveryUserSession().sendToAll(message);
}

// Administrators are looked up at each send, so the role counts as the engine knows it at that
// moment, not as it was at login. This narrows the audience only; emptying secrets is up to the
// caller.
void ServerPropertyChangedEngineEventHandler::sendToAdminsOnly(
    const client_server_protocol::NetworkMessage& message)
{
    const FlatSet<qint64> adminIds
        = m_server->engine()->userEngine()->allUsers().usersByAdminRole(true).userIds();
    ConnectionSelector(m_server).connectionsByUserIds(adminIds).sendToAll(message);
}

// Ends the Android sessions that had no connection over which to receive the new Firebase options.
// Sessions of other client types are not considered.
void ServerPropertyChangedEngineEventHandler::deleteInactiveAndroidSessions()
{
    const TcpConnectionPool* connectionPool = m_server->tcpConnectionPool();
    const QList<UserSession*> sessions
        = m_server->userSessionPool()->userSessionsByClientType(ClientType::Android);
    for (UserSession* session : sessions) {
        // deleteLater puts the deletion off until control is back in the event loop, so neither
        // this loop nor the engine call further up the stack is left with a deleted session.
        if (connectionPool->connectionsByUserSessionId(session->userSessionId()).isEmpty())
            session->deleteLater();
    }
}
