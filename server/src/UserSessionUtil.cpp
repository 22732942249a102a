/*
 * Stateless helpers around a session: making its id, choosing its time-out by client type and
 * describing it for clients, with the address read from its connections at the time of the call.
 */
#include "server/src/UserSessionUtil.h"

#include "foundation/prime/src/RandomUtil.h"
#include "server/src/OrlimoServer.h"
#include "server/src/OrlimoServerConfig.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QHostAddress>

QByteArray UserSessionUtil::generateUserSessionId()
{
    return RandomUtil::randomByteArray(UserSessionIdSize);
}

qint64 UserSessionUtil::userSessionExpireTimeoutInMillis(
    ClientType clientType, const OrlimoServerConfig& config)
{
    switch (clientType.value()) {
    case ClientType::Web:
        // Widened before the multiplication: 2,592,000 seconds (30 days) give 2,592,000,000 ms,
        // more than a signed 32-bit integer holds.
        return qint64(config.webApiUserSessionTimeoutInSeconds()) * 1000;
    case ClientType::Android:
    case ClientType::iOS:
        return qint64(config.mobileUserSessionTimeoutInSeconds()) * 1000;
    case ClientType::Unknown:
    case ClientType::Windows:
    case ClientType::MacOS:
    case ClientType::LinuxDesktop:
        break;
    }
    return -1;
}

quint32 UserSessionUtil::clientIpV4Address(const UserSession* userSession)
{
    const TcpConnectionPool* connectionPool = userSession->server()->tcpConnectionPool();
    if (!connectionPool) {
        return 0;
    }
    const TcpConnectionList connections
        = connectionPool->connectionsByUserSessionId(userSession->userSessionId());
    if (connections.isEmpty()) {
        return 0;
    }
    bool isIpV4 = false;
    const quint32 address = connections.constFirst()->peerAddress().toIPv4Address(&isIpV4);
    return isIpV4 ? address : 0;
}

UserSessionInfo UserSessionUtil::toUserSessionInfo(const UserSession* userSession)
{
    // Identified by its hash, the same value the deletion event carries.
    return UserSessionInfo(userSession->userSessionIdHash(), userSession->createdUtcMillis(),
        clientIpV4Address(userSession), userSession->clientType().value());
}
