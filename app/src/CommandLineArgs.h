#pragma once

#include "foundation/misc/src/HostPort.h"
#include "http_server_core/src/HttpServer.h"
#include "qtaux_network/src/TcpListener.h"
#include "server/src/SslArgs.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QString>
#include <QStringList>
#include <QUrl>

/// The server's settings as the command line gives them. Secrets never come from here: the key's
/// pass phrase and the administrator commands' passwords are read from the environment or
/// standard input (see `AdministratorCommands`), so that they do not show in the process list.
class CommandLineArgs
{
public:
    /// Environment variable holding the pass phrase of the private key given with
    /// "--ssl-private-key".
    static constexpr const char* kSslPrivateKeyPasswordVariable = "ORLIMO_SSL_PRIVATE_KEY_PASSWORD";

    /// Reads the arguments, program name first. False with errorText() for an unknown option, a
    /// malformed value or a missing one; "--help" sets isHelpRequested() and helpText().
    bool parse(const QStringList& arguments);

    const QString& errorText() const { return m_errorText; }
    bool isHelpRequested() const { return m_isHelpRequested; }
    const QString& helpText() const { return m_helpText; }

    const HostPort& listenHostPort() const { return m_listenHostPort; }
    /// Absolute.
    const QString& storageDirPath() const { return m_storageDirPath; }
    /// Null unless a certificate and its key were both given.
    const SslArgs& sslArgs() const { return m_sslArgs; }
    /// Empty: no log files.
    const QString& logDirPath() const { return m_logDirPath; }
    /// Empty: nobody is denied.
    const QString& denyListFilePath() const { return m_denyListFilePath; }
    int webApiSessionTimeoutInSeconds() const { return m_webApiSessionTimeoutInSeconds; }
    int mobileSessionTimeoutInSeconds() const { return m_mobileSessionTimeoutInSeconds; }
    bool isCloudModeEnabled() const { return m_isCloudModeEnabled; }
    /// 0: no idle detector.
    int cloudIdleTimeoutInSeconds() const { return m_cloudIdleTimeoutInSeconds; }
    /// Connections without a session: per address, in total, and how long one may last.
    const TcpConnectionPool::SessionlessLimits& sessionlessLimits() const
    {
        return m_sessionlessLimits;
    }
    /// Connections whose protocol is not known yet: per address (silent ones) and in total.
    const TcpListener::UnclassifiedLimits& unclassifiedLimits() const
    {
        return m_unclassifiedLimits;
    }
    /// HTTP connections: per address (silent ones) and in total.
    const HttpServer::ConnectionLimits& httpConnectionLimits() const
    {
        return m_httpConnectionLimits;
    }
    /// Empty when the command is not given.
    const QString& createAdminUserName() const { return m_createAdminUserName; }
    const QString& changePasswordUserName() const { return m_changePasswordUserName; }
    const QUrl& apnsProductionUrl() const { return m_apnsProductionUrl; }
    const QUrl& apnsDevelopmentUrl() const { return m_apnsDevelopmentUrl; }
    const QUrl& fcmUrl() const { return m_fcmUrl; }
    const QUrl& pushTokenServiceUrl() const { return m_pushTokenServiceUrl; }
    /// Empty when not given.
    const QString& apnsTopic() const { return m_apnsTopic; }
    const QString& fcmProjectId() const { return m_fcmProjectId; }

    /// The log form; no secret is held, so nothing needs masking.
    QString toString() const;

    /// Where the storage lives when "--storage-dir" is not given.
    static QString defaultStorageDirPath();

private:
    QString m_errorText;
    bool m_isHelpRequested = false;
    QString m_helpText;
    HostPort m_listenHostPort;
    QString m_storageDirPath;
    SslArgs m_sslArgs;
    QString m_logDirPath;
    QString m_denyListFilePath;
    int m_webApiSessionTimeoutInSeconds = 1800;
    int m_mobileSessionTimeoutInSeconds = 604800;
    bool m_isCloudModeEnabled = false;
    int m_cloudIdleTimeoutInSeconds = 0;
    TcpConnectionPool::SessionlessLimits m_sessionlessLimits;
    TcpListener::UnclassifiedLimits m_unclassifiedLimits;
    HttpServer::ConnectionLimits m_httpConnectionLimits;
    QString m_createAdminUserName;
    QString m_changePasswordUserName;
    QUrl m_apnsProductionUrl;
    QUrl m_apnsDevelopmentUrl;
    QUrl m_fcmUrl;
    QUrl m_pushTokenServiceUrl;
    QString m_apnsTopic;
    QString m_fcmProjectId;
};
