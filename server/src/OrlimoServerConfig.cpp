/*
 * Stores the six start-up settings as given, without checking or converting them; the two sets of
 * connection limits are not parameters and change only through their setters.
 */
#include "server/src/OrlimoServerConfig.h"

OrlimoServerConfig::OrlimoServerConfig(const HostPort& listenHostPort, const SslArgs& sslArgs,
    bool isCloudModeEnabled, const QString& attachmentsDir, int webApiUserSessionTimeoutInSeconds,
    int mobileUserSessionTimeoutInSeconds)
    : m_listenHostPort(listenHostPort)
    , m_sslArgs(sslArgs)
    , m_isCloudModeEnabled(isCloudModeEnabled)
    , m_attachmentsDir(attachmentsDir)
    , m_webApiUserSessionTimeoutInSeconds(webApiUserSessionTimeoutInSeconds)
    , m_mobileUserSessionTimeoutInSeconds(mobileUserSessionTimeoutInSeconds)
{ }
