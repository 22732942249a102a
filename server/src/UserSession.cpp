#include "server/src/UserSession.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "model/users_rooms/src/User.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "qtaux_network/src/AesCrypt.h"
#include "server/src/OrlimoServer.h"
#include "server/src/RemoteControlAccessKeeper.h"
#include "server/src/SvcVideoQualityManager.h"
#include "server/src/UserSessionExpirer.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

UserSession::UserSession(qint64 userId, const QByteArray& userSessionId, ClientType clientType,
    const QString& clientDeviceToken, const QString& voIpDeviceToken,
    const QByteArray& pushNotificationEncryptionKey, bool isUseProductionAPNs, OrlimoServer* server,
    QObject* parent)
    : QObject(parent)
    , m_userId(userId)
    , m_userSessionId(userSessionId)
    , m_userSessionIdHash(client_server_protocol::NetworkMessage::userSessionIdHash(userSessionId))
    , m_createdUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_clientType(clientType)
    , m_isUseProductionAPNs(isUseProductionAPNs)
    , m_server(server)
    , m_userIntercomSummary(userId, {}, {}, {}, {})
    , m_clientDeviceToken(clientDeviceToken)
    , m_voIpDeviceToken(voIpDeviceToken)
    , m_pushNotificationEncryptionKey(pushNotificationEncryptionKey)
{
    // The expirer reads the client type and the server's configuration set above.
    m_userSessionExpirer = new UserSessionExpirer(this);
    m_svcVideoQualityManager = new SvcVideoQualityManager(this);
    // Owned without a parent: deleted in the destructor, after the session announced its end,
    // so that the keeper still withdraws its allowances in the session's name.
    m_remoteControlAccessKeeper = new RemoteControlAccessKeeper(m_server, m_userSessionId);

    if (m_clientType == ClientType::Android) {
        m_voIpDeviceToken = m_clientDeviceToken;
    }
    if (!m_clientDeviceToken.isEmpty()) {
        ++s_clientDeviceTokenCount;
    }

    // The first key is made on the next turn, after the pool has indexed and announced the
    // session, so that its listeners hear of the key after the session itself.
    m_udpCryptKeyRenewalTimer = new QTimer(this);
    m_udpCryptKeyRenewalTimer->setObjectName(QStringLiteral("udpCryptKeyRenewalTimer"));
    m_udpCryptKeyRenewalTimer->setSingleShot(true);
    m_udpCryptKeyRenewalTimer->setTimerType(Qt::CoarseTimer);
    connect(m_udpCryptKeyRenewalTimer, &QTimer::timeout, this, &UserSession::regenerateUdpCryptKey);
    m_udpCryptKeyRenewalTimer->start(0);

    qDebug() << "UserSession created (userId:" << m_userId << ")";
}

UserSession::~UserSession()
{
    // The pool relays this and drops the session from its indexes, so every listener still sees
    // a whole session and no later look-up finds it.
    emit isAboutToBeDestroyed(this);
    if (!m_clientDeviceToken.isEmpty()) {
        --s_clientDeviceTokenCount;
    }

    delete m_remoteControlAccessKeeper;
    m_remoteControlAccessKeeper = nullptr;

    closeConnections();

    QString userName;
    if (m_server && m_server->engine()) {
        userName = m_server->engine()->userEngine()->findUserByUserId(m_userId).userName();
    }
    qDebug().noquote().nospace() << "UserSession destroyed for user \"" << userName << "\" ("
                                 << m_clientType.name() << ")";
}

void UserSession::closeConnections()
{
    if (!m_server || !m_server->tcpConnectionPool()) {
        return;
    }
    // The session is out of the pool's indexes by now, so the connections' destruction finds no
    // session to react for. Their sockets still write what was queued just before (a logout
    // confirmation, a deletion event) before they close.
    const TcpConnectionList connections
        = m_server->tcpConnectionPool()->connectionsByUserSessionId(m_userSessionId);
    for (TcpConnection* connection : connections) {
        delete connection;
    }
}

QString UserSession::voIpDeviceToken() const
{
    if (m_clientType == ClientType::Android) {
        return m_clientDeviceToken;
    }
    return m_voIpDeviceToken;
}

void UserSession::setUserSessionDiagnosticSettings(const UserSessionDiagnosticSettings& settings)
{
    if (m_userSessionDiagnosticSettings == settings) {
        return;
    }
    m_userSessionDiagnosticSettings = settings;
    emit userSessionDiagnosticSettingsChanged(this);
}

void UserSession::setIdleState(bool idleState)
{
    if (m_idleState == idleState) {
        return;
    }
    m_idleState = idleState;
    emit idleStateChanged();
}

void UserSession::setUserIntercomSummary(const UserIntercomSummary& userIntercomSummary)
{
    if (m_userIntercomSummary == userIntercomSummary) {
        return;
    }
    m_userIntercomSummary = userIntercomSummary;
    emit userIntercomSummaryChanged();
}

void UserSession::setVoIpDeviceToken(const QString& voIpDeviceToken)
{
    if (m_voIpDeviceToken == voIpDeviceToken) {
        return;
    }
    m_voIpDeviceToken = voIpDeviceToken;
    emit voIpDeviceTokenChanged(this);
}

void UserSession::setClientDeviceToken(const QString& clientDeviceToken)
{
    if (m_clientDeviceToken == clientDeviceToken) {
        return;
    }
    s_clientDeviceTokenCount
        += int(!clientDeviceToken.isEmpty()) - int(!m_clientDeviceToken.isEmpty());
    // Stored first, so that a listener of the VoIP change already reads the new device token.
    m_clientDeviceToken = clientDeviceToken;
    if (m_clientType == ClientType::Android) {
        setVoIpDeviceToken(clientDeviceToken);
    }
    emit clientDeviceTokenChanged(this);
}

void UserSession::setPushNotificationEncryptionKey(const QByteArray& pushNotificationEncryptionKey)
{
    if (m_pushNotificationEncryptionKey == pushNotificationEncryptionKey) {
        return;
    }
    m_pushNotificationEncryptionKey = pushNotificationEncryptionKey;
    emit pushNotificationEncryptionKeyChanged(this);
}

void UserSession::setUserPushNotificationOptions(const UserPushNotificationOptions& options)
{
    m_userPushNotificationOptions = options;
    emit userPushNotificationOptionsChanged(this);
}

PushDeliveryContext UserSession::pushDeliveryContext() const
{
    return PushDeliveryContext(m_server->engine()->serverPropertyEngine()->serverId(), m_userId,
        m_clientType, m_clientDeviceToken, m_voIpDeviceToken, m_isUseProductionAPNs,
        m_pushNotificationEncryptionKey);
}

void UserSession::regenerateUdpCryptKey()
{
    // A failed generation gives an empty key (logged by AesCrypt); it is announced all the same
    // and the next renewal tries again.
    m_udpCryptKey = AesCrypt::generateCryptKey();
    m_udpCryptKeyRenewalTimer->start(UdpCryptKeyRenewalIntervalMillis);
    emit udpCryptKeyChanged(this);
}

void UserSession::onLastTcpConnectionForThisSessionIsAboutToBeDestroyed()
{
    setUserIntercomSummary(UserIntercomSummary(m_userId, {}, {}, {}, {}));
    setUserSessionDiagnosticSettings(UserSessionDiagnosticSettings());
    if (m_clientType.isMobile() && !m_clientDeviceToken.isEmpty()) {
        // Still reachable by push notifications until it expires or is deleted.
        m_pingStats.clear();
        return;
    }
    qDebug().noquote() << "The" << m_clientType.name()
                       << "client UserSession will be deleted because the last TcpConnection "
                          "with the client was destroyed.";
    deleteLater();
}
