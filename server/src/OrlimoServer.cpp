#include "server/src/OrlimoServer.h"

#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "directory_sync/src/DirectoryServerSynchronizer.h"
#include "push_notification_sender/src/PushNotificationSender.h"
#include "qtaux_network/src/TcpListener.h"
#include "server/src/CanUsersChangePasswordChangeWatcher.h"
#include "server/src/EngineEventHandler.h"
#include "server/src/IntercomSummaryManager.h"
#include "server/src/OrlimoServerHealthProbe.h"
#include "server/src/PresenceStatusManager.h"
#include "server/src/SslCertificateManager.h"
#include "server/src/UdpDatagramProcessorHandler.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionInfoWatcher.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionPreserver.h"
#include "server/src/UsersIntercomPermissionsChangeWatcher.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "server/udp_datagram_processor/src/UdpDatagramProcessor.h"

#include <QDateTime>
#include <QHostAddress>
#include <QMetaType>
#include <QPointer>
#include <QSharedPointer>
#include <QTcpSocket>

OrlimoServer::OrlimoServer(const OrlimoServerConfig& config, Engine* engine, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_serverStartedUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_engine(engine)
{
    // The objects that listen to the engine connect in their constructors, so this order is
    // also the order in which they react to every engine event.
    m_tcpConnectionPool = new TcpConnectionPool(this);
    m_tcpConnectionPool->setSessionlessLimits(m_config.sessionlessLimits());
    m_userSessionPool = new UserSessionPool(this);
    // The UDP processor and the listener are still null while the managers are made.
    m_presenceStatusManager = new PresenceStatusManager(this);
    m_intercomSummaryManager = new IntercomSummaryManager(this);
    m_pushNotificationSender = PushNotificationSender::createImpl(engine, this);
    m_healthProbe = new OrlimoServerHealthProbe(engine, m_config.attachmentsDir(), this);
    m_sslCertificateManager = new SslCertificateManager(m_config.sslArgs(), engine, this);

    // Before any watcher exists: queued signals between the main and the worker threads carry
    // received and outgoing messages.
    qRegisterMetaType<QSharedPointer<client_server_protocol::NetworkMessage>>(
        "QSharedPointer<NetworkMessage>");

    new UserSessionInfoWatcher(this);
    new UserSessionPreserver(this);
    new EngineEventHandler(this);
    new UsersIntercomPermissionsChangeWatcher(this);
    new CanUsersChangePasswordChangeWatcher(this);
    m_udpDatagramProcessor = new UdpDatagramProcessor(this);
    // Hands the processor every room membership at once. Connected to the session pool before
    // the server itself, so the UDP thread learns a new key before the client does.
    new UdpDatagramProcessorHandler(m_udpDatagramProcessor, this);
    // Last, so that it reacts to an engine event after everyone else; it runs by itself.
    new DirectoryServerSynchronizer(engine, this);

    connect(m_tcpConnectionPool, &TcpConnectionPool::networkMessage, this,
        &OrlimoServer::onNetworkMessage);
    connect(m_userSessionPool, &UserSessionPool::userSessionUdpCryptKeyChanged, this,
        &OrlimoServer::onUserSessionUdpCryptKeyChanged);
    connect(m_sslCertificateManager, &SslCertificateManager::changed, this,
        &OrlimoServer::restartTcpUdpListeners);
}

OrlimoServer::~OrlimoServer()
{
    // Sessions first: the pool cuts its relays, so nobody hears of the sessions' end, and each
    // session still closes its connections while the connection pool exists.
    delete m_userSessionPool;
    m_userSessionPool = nullptr;
    delete m_tcpConnectionPool;
    m_tcpConnectionPool = nullptr;
    // The worker threads must not outlive the server, which goes with the application object:
    // joining them here destroys, on their own threads, the workers of the connections just
    // deleted.
    TcpConnectionPool::stopWorkerThreads();
    // The rest in creation order, as QObject would, but while the server is still whole: the
    // children may look at it on their way out.
    const QObjectList rest = children();
    QList<QPointer<QObject>> guardedRest;
    guardedRest.reserve(rest.size());
    for (QObject* child : rest)
        guardedRest.append(child);
    for (const QPointer<QObject>& child : guardedRest)
        delete child.data();
    m_tcpListener = nullptr;
}

HostPort OrlimoServer::currentlyListeningHostPort() const
{
    if (!m_tcpListener)
        return HostPort();
    return HostPort(m_tcpListener->serverAddress().toString(), m_tcpListener->serverPort());
}

void OrlimoServer::restartTcpUdpListeners()
{
    HostPort hostPort = m_config.listenHostPort();
    if (m_tcpListener) {
        // A configured port 0 keeps the port the system chose the first time.
        hostPort = currentlyListeningHostPort();
        delete m_tcpListener;
        m_tcpListener = nullptr;
    }
    const SslCertificate& certificate = m_sslCertificateManager->sslCertificate();
    m_tcpListener
        = new TcpListener(hostPort, certificate.certificate(), certificate.privateKey(), this);
    m_tcpListener->setUnclassifiedLimits(m_config.unclassifiedLimits());
    connect(m_tcpListener, &TcpListener::newDataFrameConnection, m_tcpConnectionPool,
        &TcpConnectionPool::createConnection);
    connect(m_tcpListener, &TcpListener::newHttpConnection, this, &OrlimoServer::newHttpConnection);
    connect(m_tcpListener, &TcpListener::newWebSocketConnection, this,
        &OrlimoServer::newWebSocketConnection);
    // The UDP socket always takes the port number of the listener.
    m_udpDatagramProcessor->restartUdpListener(
        HostPort(hostPort.m_host, m_tcpListener->serverPort()));
}

void OrlimoServer::onNetworkMessage(
    const client_server_protocol::NetworkMessage& message, TcpConnection* connection)
{
    emit networkMessage(message, connection);
}

void OrlimoServer::onUserSessionUdpCryptKeyChanged(UserSession* userSession)
{
    const TcpConnectionList connections
        = m_tcpConnectionPool->connectionsByUserSessionId(userSession->userSessionId());
    if (connections.isEmpty())
        return;
    connections.first()->sendToClient(
        client_server_protocol::UdpCryptKeyChangedEvent(userSession->udpCryptKey()));
}
