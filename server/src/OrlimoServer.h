#pragma once

#include "foundation/misc/src/HostPort.h"
#include "server/src/OrlimoServerConfig.h"

#include <QObject>
#include <QtGlobal>

class Engine;
class IntercomSummaryManager;
class OrlimoServerHealthProbe;
class PresenceStatusManager;
class PushNotificationSender;
class QTcpSocket;
class SslCertificateManager;
class TcpConnection;
class TcpConnectionPool;
class TcpListener;
class UdpDatagramProcessor;
class UserSession;
class UserSessionPool;

namespace client_server_protocol {
class NetworkMessage;
}

/// Owns and wires the server side: the connection and session pools, the managers, the push
/// sender, the health probe, the certificate manager, the watchers, the engine-event fan-out,
/// the UDP relay and the directory synchroniser. It does not listen by itself: the application
/// shell calls `restartTcpUdpListeners` once every consumer of the signals is connected, and a
/// certificate change calls it again. Main thread only; the engine is not owned.
class OrlimoServer : public QObject
{
    Q_OBJECT

public:
    OrlimoServer(const OrlimoServerConfig& config, Engine* engine, QObject* parent);
    /// Ends the sessions before the connections, with the session pool's relays cut, so that
    /// no listener hears of the sessions' end at shutdown.
    ~OrlimoServer() override;

    const OrlimoServerConfig& config() const { return m_config; }
    /// UTC milliseconds at construction, the base of the uptime.
    qint64 serverStartedUtcMillis() const { return m_serverStartedUtcMillis; }
    Engine* engine() const { return m_engine; }
    TcpConnectionPool* tcpConnectionPool() const { return m_tcpConnectionPool; }
    UserSessionPool* userSessionPool() const { return m_userSessionPool; }
    PresenceStatusManager* presenceStatusManager() const { return m_presenceStatusManager; }
    IntercomSummaryManager* intercomSummaryManager() const { return m_intercomSummaryManager; }
    PushNotificationSender* pushNotificationSender() const { return m_pushNotificationSender; }
    OrlimoServerHealthProbe* healthProbe() const { return m_healthProbe; }

    /// The address and port the listener is bound to; null before the first restart.
    HostPort currentlyListeningHostPort() const;

signals:
    /// A decoded client message; valid only while the signal is delivered.
    void networkMessage(
        const client_server_protocol::NetworkMessage& message, TcpConnection* connection);
    void newHttpConnection(QTcpSocket* socket);
    void newWebSocketConnection(QTcpSocket* socket);

public slots:
    /// Replaces the listener (keeping the address and port in use) and rebinds the UDP socket
    /// to the same port number. A failure to bind ends the process.
    void restartTcpUdpListeners();

private slots:
    void onNetworkMessage(
        const client_server_protocol::NetworkMessage& message, TcpConnection* connection);
    void onUserSessionUdpCryptKeyChanged(UserSession* userSession);

private:
    OrlimoServerConfig m_config;
    qint64 m_serverStartedUtcMillis;
    Engine* m_engine;
    TcpConnectionPool* m_tcpConnectionPool = nullptr;
    UserSessionPool* m_userSessionPool = nullptr;
    PresenceStatusManager* m_presenceStatusManager = nullptr;
    IntercomSummaryManager* m_intercomSummaryManager = nullptr;
    UdpDatagramProcessor* m_udpDatagramProcessor = nullptr;
    TcpListener* m_tcpListener = nullptr;
    PushNotificationSender* m_pushNotificationSender = nullptr;
    OrlimoServerHealthProbe* m_healthProbe = nullptr;
    SslCertificateManager* m_sslCertificateManager = nullptr;
};
