#pragma once

#include "foundation/prime/src/Version.h"

#include <QUrl>

/// Where the server asks for its APNs and FCM credentials, and the version it announces there.
/// Process-wide; set at start-up from the server configuration, before the push sender is made,
/// and read at every fetch. Main thread only.
class PushTokenServiceSettings
{
public:
    /// Scheme, host and port of the push-token service; there is no built-in address, and while
    /// none is set every fetch fails with the service's "Can't access" warning.
    static QUrl baseUrl();
    static void setBaseUrl(const QUrl& baseUrl);

    /// The version sent with every fetch. While none is set: the application's version, and
    /// 0.0.0.0 when the application announces none either.
    static Version serverVersion();
    static void setServerVersion(const Version& version);
};
