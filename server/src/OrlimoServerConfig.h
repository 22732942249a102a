#pragma once

#include "foundation/misc/src/HostPort.h"
#include "qtaux_network/src/TcpListener.h"
#include "server/src/SslArgs.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QString>

/// The server's settings, all from the application shell's command line; it has no defaults
/// of its own. A copyable value: the server keeps its own copy.
class OrlimoServerConfig
{
public:
    OrlimoServerConfig(const HostPort& listenHostPort, const SslArgs& sslArgs,
        bool isCloudModeEnabled, const QString& attachmentsDir,
        int webApiUserSessionTimeoutInSeconds, int mobileUserSessionTimeoutInSeconds);

    /// The one listening port (TCP) and the UDP socket's address.
    const HostPort& listenHostPort() const { return m_listenHostPort; }
    /// Certificate files, or null for the stored self-signed certificate.
    const SslArgs& sslArgs() const { return m_sslArgs; }
    bool isCloudModeEnabled() const { return m_isCloudModeEnabled; }
    /// Absolute: the database directory followed by "/attachments".
    const QString& attachmentsDir() const { return m_attachmentsDir; }
    /// Idle time after which a web session expires.
    int webApiUserSessionTimeoutInSeconds() const { return m_webApiUserSessionTimeoutInSeconds; }
    /// Idle time after which an Android or iOS session expires.
    int mobileUserSessionTimeoutInSeconds() const { return m_mobileUserSessionTimeoutInSeconds; }
    /// The bounds on binary-protocol connections that have no session yet; the pool's defaults
    /// unless set.
    const TcpConnectionPool::SessionlessLimits& sessionlessLimits() const
    {
        return m_sessionlessLimits;
    }
    void setSessionlessLimits(const TcpConnectionPool::SessionlessLimits& limits)
    {
        m_sessionlessLimits = limits;
    }

    /// The bounds on connections whose protocol is not known yet; the listener's defaults
    /// unless set.
    const TcpListener::UnclassifiedLimits& unclassifiedLimits() const
    {
        return m_unclassifiedLimits;
    }
    void setUnclassifiedLimits(const TcpListener::UnclassifiedLimits& limits)
    {
        m_unclassifiedLimits = limits;
    }

private:
    HostPort m_listenHostPort;
    SslArgs m_sslArgs;
    bool m_isCloudModeEnabled;
    QString m_attachmentsDir;
    int m_webApiUserSessionTimeoutInSeconds;
    int m_mobileUserSessionTimeoutInSeconds;
    TcpConnectionPool::SessionlessLimits m_sessionlessLimits;
    TcpListener::UnclassifiedLimits m_unclassifiedLimits;
};
