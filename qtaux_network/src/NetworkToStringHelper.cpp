#include "qtaux_network/src/NetworkToStringHelper.h"

#include <QAuthenticator>
#include <QNetworkRequest>
#include <QSslPreSharedKeyAuthenticator>
#include <QStringList>
#include <QUrl>

#include "qtaux_network/src/NetworkUtil.h"

namespace {

struct EnumText
{
    int value;
    const char* text;
};

template <size_t N> const char* findText(const EnumText (&table)[N], int value)
{
    for (const EnumText& entry : table) {
        if (entry.value == value)
            return entry.text;
    }
    return nullptr;
}

template <size_t N> QString nameOrNumber(const EnumText (&table)[N], int value)
{
    const char* text = findText(table, value);
    return text ? QString::fromLatin1(text) : QString::number(value);
}

const EnumText networkErrorNames[] = {
    { 0, "NoError" },
    { 1, "ConnectionRefusedError" },
    { 2, "RemoteHostClosedError" },
    { 3, "HostNotFoundError" },
    { 4, "TimeoutError" },
    { 5, "OperationCanceledError" },
    { 6, "SslHandshakeFailedError" },
    { 7, "TemporaryNetworkFailureError" },
    { 8, "NetworkSessionFailedError" },
    { 9, "BackgroundRequestNotAllowedError" },
    { 10, "TooManyRedirectsError" },
    { 11, "InsecureRedirectError" },
    { 99, "UnknownNetworkError" },
    { 101, "ProxyConnectionRefusedError" },
    { 102, "ProxyConnectionClosedError" },
    { 103, "ProxyNotFoundError" },
    { 104, "ProxyTimeoutError" },
    { 105, "ProxyAuthenticationRequiredError" },
    { 199, "UnknownProxyError" },
    { 201, "ContentAccessDenied" },
    { 202, "ContentOperationNotPermittedError" },
    { 203, "ContentNotFoundError" },
    { 204, "AuthenticationRequiredError" },
    { 205, "ContentReSendError" },
    { 206, "ContentConflictError" },
    { 207, "ContentGoneError" },
    { 299, "UnknownContentError" },
    { 301, "ProtocolUnknownError" },
    { 302, "ProtocolInvalidOperationError" },
    { 399, "ProtocolFailure" },
    { 401, "InternalServerError" },
    { 402, "OperationNotImplementedError" },
    { 403, "ServiceUnavailableError" },
    { 499, "UnknownServerError" },
};

const EnumText socketErrorNames[] = {
    { -1, "QAbstractSocket::UnknownSocketError" },
    { 0, "QAbstractSocket::ConnectionRefusedError" },
    { 1, "QAbstractSocket::RemoteHostClosedError" },
    { 2, "QAbstractSocket::HostNotFoundError" },
    { 3, "QAbstractSocket::SocketAccessError" },
    { 4, "QAbstractSocket::SocketResourceError" },
    { 5, "QAbstractSocket::SocketTimeoutError" },
    { 6, "QAbstractSocket::DatagramTooLargeError" },
    { 7, "QAbstractSocket::NetworkError" },
    { 8, "QAbstractSocket::AddressInUseError" },
    { 9, "QAbstractSocket::SocketAddressNotAvailableError" },
    { 10, "QAbstractSocket::UnsupportedSocketOperationError" },
    { 11, "QAbstractSocket::UnfinishedSocketOperationError" },
    { 12, "QAbstractSocket::ProxyAuthenticationRequiredError" },
    { 13, "QAbstractSocket::SslHandshakeFailedError" },
    { 14, "QAbstractSocket::ProxyConnectionRefusedError" },
    { 15, "QAbstractSocket::ProxyConnectionClosedError" },
    { 16, "QAbstractSocket::ProxyConnectionTimeoutError" },
    { 17, "QAbstractSocket::ProxyNotFoundError" },
    { 18, "QAbstractSocket::ProxyProtocolError" },
    { 19, "QAbstractSocket::OperationError" },
    { 20, "QAbstractSocket::SslInternalError" },
    { 21, "QAbstractSocket::SslInvalidUserDataError" },
    { 22, "QAbstractSocket::TemporaryError" },
};

const EnumText socketErrorDescriptions[] = {
    { -1, "An unidentified error occurred." },
    { 0, "The connection was refused by the peer (or timed out)." },
    { 1,
        "The remote host closed the connection. Note that the client socket (i.e., this socket) "
        "will be closed after the remote close notification has been sent." },
    { 2, "The host address was not found." },
    { 3, "The socket operation failed because the application lacked the required privileges." },
    { 4, "The local system ran out of resources (e.g., too many sockets)." },
    { 5, "The socket operation timed out." },
    { 6,
        "The datagram was larger than the operating system's limit (which can be as low as 8192 "
        "bytes)." },
    { 7,
        "An error occurred with the network (e.g., the network cable was accidentally plugged "
        "out)." },
    { 8,
        "The address specified to QAbstractSocket::bind() is already in use and was set to be "
        "exclusive." },
    { 9, "The address specified to QAbstractSocket::bind() does not belong to the host." },
    { 10,
        "The requested socket operation is not supported by the local operating system (e.g., "
        "lack of IPv6 support)." },
    { 11,
        "Used by QAbstractSocketEngine only, The last operation attempted has not finished yet "
        "(still in progress in the background)." },
    { 12, "The socket is using a proxy, and the proxy requires authentication." },
    { 13, "The SSL/TLS handshake failed, so the connection was closed (only used in QSslSocket)" },
    { 14, "Could not contact the proxy server because the connection to that server was denied" },
    { 15,
        "The connection to the proxy server was closed unexpectedly (before the connection to the "
        "final peer was established)" },
    { 16,
        "The connection to the proxy server timed out or the proxy server stopped responding in "
        "the authentication phase." },
    { 17, "The proxy address set with setProxy() (or the application proxy) was not found." },
    { 18,
        "The connection negotiation with the proxy server failed, because the response from the "
        "proxy server could not be understood." },
    { 19, "An operation was attempted while the socket was in a state that did not permit it." },
    { 20,
        "The SSL library being used reported an internal error. This is probably the result of a "
        "bad installation or misconfiguration of the library." },
    { 21,
        "Invalid data (certificate, key, cypher, etc.) was provided and its use resulted in an "
        "error in the SSL library." },
    { 22, "A temporary error occurred (e.g., operation would block and socket is non-blocking)." },
};

const EnumText socketStateNames[] = {
    { 0, "QAbstractSocket::UnconnectedState" },
    { 1, "QAbstractSocket::HostLookupState" },
    { 2, "QAbstractSocket::ConnectingState" },
    { 3, "QAbstractSocket::ConnectedState" },
    { 4, "QAbstractSocket::BoundState" },
    { 5, "QAbstractSocket::ListeningState" },
    { 6, "QAbstractSocket::ClosingState" },
};

const EnumText sslErrorNames[] = {
    { -1, "UnspecifiedError" },
    { 0, "NoError" },
    { 1, "UnableToGetIssuerCertificate" },
    { 2, "UnableToDecryptCertificateSignature" },
    { 3, "UnableToDecodeIssuerPublicKey" },
    { 4, "CertificateSignatureFailed" },
    { 5, "CertificateNotYetValid" },
    { 6, "CertificateExpired" },
    { 7, "InvalidNotBeforeField" },
    { 8, "InvalidNotAfterField" },
    { 9, "SelfSignedCertificate" },
    { 10, "SelfSignedCertificateInChain" },
    { 11, "UnableToGetLocalIssuerCertificate" },
    { 12, "UnableToVerifyFirstCertificate" },
    { 13, "CertificateRevoked" },
    { 14, "InvalidCaCertificate" },
    { 15, "PathLengthExceeded" },
    { 16, "InvalidPurpose" },
    { 17, "CertificateUntrusted" },
    { 18, "CertificateRejected" },
    { 19, "SubjectIssuerMismatch" },
    { 20, "AuthorityIssuerSerialNumberMismatch" },
    { 21, "NoPeerCertificate" },
    { 22, "HostNameMismatch" },
    { 23, "NoSslSupport" },
    { 24, "CertificateBlacklisted" },
    { 25, "CertificateStatusUnknown" },
    { 26, "OcspNoResponseFound" },
    { 27, "OcspMalformedRequest" },
    { 28, "OcspMalformedResponse" },
    { 29, "OcspInternalError" },
    { 30, "OcspTryLater" },
    { 31, "OcspSigRequred" },
    { 32, "OcspUnauthorized" },
    { 33, "OcspResponseCannotBeTrusted" },
    { 34, "OcspResponseCertIdUnknown" },
    { 35, "OcspResponseExpired" },
    { 36, "OcspStatusUnknown" },
};

const EnumText proxyTypeNames[] = {
    { 0, "DefaultProxy" },
    { 1, "Socks5Proxy" },
    { 2, "NoProxy" },
    { 3, "HttpProxy" },
    { 4, "HttpCachingProxy" },
    { 5, "FtpCachingProxy" },
};

const EnumText reachabilityNames[] = {
    { 0, "QNetworkInformation::Reachability::Unknown" },
    { 1, "QNetworkInformation::Reachability::Disconnected" },
    { 2, "QNetworkInformation::Reachability::Local" },
    { 3, "QNetworkInformation::Reachability::Site" },
    { 4, "QNetworkInformation::Reachability::Online" },
};

QString displayString(const QUrl& url)
{
    // toDisplayString() leaves out the password by design.
    return url.toDisplayString();
}

} // namespace

QString NetworkToStringHelper::name(QNetworkReply::NetworkError error)
{
    return nameOrNumber(networkErrorNames, int(error));
}

QString NetworkToStringHelper::name(QAbstractSocket::SocketError error)
{
    return nameOrNumber(socketErrorNames, int(error));
}

QString NetworkToStringHelper::name(QAbstractSocket::SocketState state)
{
    return nameOrNumber(socketStateNames, int(state));
}

QString NetworkToStringHelper::name(QSslError::SslError error)
{
    return nameOrNumber(sslErrorNames, int(error));
}

QString NetworkToStringHelper::name(QNetworkProxy::ProxyType type)
{
    return nameOrNumber(proxyTypeNames, int(type));
}

QString NetworkToStringHelper::name(QNetworkInformation::Reachability reachability)
{
    const char* text = findText(reachabilityNames, int(reachability));
    return text ? QString::fromLatin1(text) : QString();
}

QString NetworkToStringHelper::description(QAbstractSocket::SocketError error)
{
    return nameOrNumber(socketErrorDescriptions, int(error));
}

QString NetworkToStringHelper::toShortEnumValueName(const QString& name)
{
    const qsizetype separator = name.lastIndexOf(QLatin1String("::"));
    return separator < 0 ? name : name.mid(separator + 2);
}

QString NetworkToStringHelper::shortName(QAbstractSocket::SocketError error)
{
    return toShortEnumValueName(name(error));
}

QString NetworkToStringHelper::toString(const QAuthenticator* authenticator)
{
    if (!authenticator)
        return QStringLiteral("nullptr");
    // User and password stay out of log lines.
    return QStringLiteral("QAuthenticator[]");
}

QString NetworkToStringHelper::toString(const QSslPreSharedKeyAuthenticator* authenticator)
{
    if (!authenticator)
        return QStringLiteral("nullptr");
    return QStringLiteral("QSslPreSharedKeyAuthenticator[identity=")
        + QString::fromLatin1(authenticator->identity().toHex()) + QLatin1Char(']');
}

QString NetworkToStringHelper::toString(const QUrl& url)
{
    return QStringLiteral("QUrl[") + displayString(url) + QLatin1Char(']');
}

QString NetworkToStringHelper::toString(const QSslError& error)
{
    return QStringLiteral("QSslError[error=") + name(error.error())
        + QStringLiteral(", errorString=") + error.errorString() + QLatin1Char(']');
}

QString NetworkToStringHelper::toString(const QList<QSslError>& errors)
{
    QStringList texts;
    texts.reserve(errors.size());
    for (const QSslError& error : errors)
        texts.append(toString(error));
    return QLatin1Char('{') + texts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString NetworkToStringHelper::toString(const QNetworkProxy& proxy)
{
    return QStringLiteral("QNetworkProxy[type=") + name(proxy.type())
        + QStringLiteral(", hostName=") + proxy.hostName() + QStringLiteral(", port=")
        + QString::number(proxy.port()) + QStringLiteral(", user=") + proxy.user()
        + QStringLiteral(", password=")
        + (proxy.password().isEmpty() ? QString() : QStringLiteral("******")) + QLatin1Char(']');
}

QString NetworkToStringHelper::toString(const QNetworkRequest& request)
{
    QString text = QStringLiteral("QNetworkRequest[");
    if (NetworkUtil::hasNetworkRequestId(request)) {
        text += QStringLiteral("id=") + QString::number(NetworkUtil::networkRequestId(request))
            + QStringLiteral(", ");
    }
    return text + QStringLiteral("url=") + displayString(request.url()) + QLatin1Char(']');
}

QString NetworkToStringHelper::toString(const QNetworkReply* reply)
{
    if (!reply)
        return QStringLiteral("nullptr");
    QString text = QStringLiteral("QNetworkReply[request=") + toString(reply->request());
    if (reply->error() != QNetworkReply::NoError) {
        text += QStringLiteral(", error=") + name(reply->error()) + QStringLiteral(", errorString=")
            + reply->errorString();
    }
    return text + QLatin1Char(']');
}

QString NetworkToStringHelper::toNetworkErrorString(
    const QString& message, const QNetworkReply* reply)
{
    if (!reply)
        return QStringLiteral("nullptr");
    QString text = QStringLiteral("NETWORK_ERROR: ");
    if (!message.isEmpty()) {
        text += message + QStringLiteral("; ") + reply->errorString() + QStringLiteral("; ")
            + name(reply->error()) + QStringLiteral("; ");
    }
    return text + toString(reply);
}

QString NetworkToStringHelper::toNetworkErrorString(const QNetworkReply* reply)
{
    return toNetworkErrorString(QString(), reply);
}
