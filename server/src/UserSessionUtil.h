#pragma once

#include "model/sessions_health/src/UserSessionInfo.h"
#include "model/users_rooms/src/ClientType.h"

#include <QByteArray>
#include <QtGlobal>

class OrlimoServerConfig;
class UserSession;

/// Static helpers around user sessions; main thread only where a session is involved.
class UserSessionUtil
{
public:
    UserSessionUtil() = delete;

    /// The size of a session id in bytes.
    static constexpr int UserSessionIdSize = 32;

    /// A new session id: 32 bytes from the system's cryptographic random generator.
    static QByteArray generateUserSessionId();
    /// Milliseconds of idle time after which a session of the type expires: the configured web
    /// or mobile time-out for Web, Android and iOS; -1 (never) for every other type.
    static qint64 userSessionExpireTimeoutInMillis(
        ClientType clientType, const OrlimoServerConfig& config);
    /// The IPv4 address of the session's first connection, first octet in the high byte; 0
    /// without a connection or for an address that is not IPv4.
    static quint32 clientIpV4Address(const UserSession* userSession);
    /// The public description of the session (never its id).
    static UserSessionInfo toUserSessionInfo(const UserSession* userSession);
};
