#pragma once

#include <QObject>

class OrlimoServer;
class ServerPropertyChangedEngineEvent;

namespace client_server_protocol {
class NetworkMessage;
}

/// Tells the clients of a changed server setting: permission defaults go to every session,
/// administrative settings to administrators only with their secrets emptied, and a new push
/// account to the Android clients, after which the Android sessions without a connection end.
/// Main thread only, inside the engine call that stored the setting.
class ServerPropertyChangedEngineEventHandler : public QObject
{
public:
    ServerPropertyChangedEngineEventHandler(OrlimoServer* server, QObject* parent);

    void handle(const ServerPropertyChangedEngineEvent& event);

private:
    void handlePushNotificationOptionsChanged(const ServerPropertyChangedEngineEvent& event);
    void sendToAllUsers(const client_server_protocol::NetworkMessage& message);
    void sendToAdminsOnly(const client_server_protocol::NetworkMessage& message);
    void deleteInactiveAndroidSessions();

    OrlimoServer* m_server;
};
