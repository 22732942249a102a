#pragma once

#include <QAbstractSocket>
#include <QNetworkInformation>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslError>
#include <QString>

class QAuthenticator;
class QNetworkRequest;
class QSslPreSharedKeyAuthenticator;
class QUrl;

/// Log texts of the framework's network enumerations and objects. Pure functions, callable on
/// any thread. Enumerators are named exactly as the framework declares them; a value the
/// framework does not declare is printed as its decimal number (for Reachability: empty text).
/// No secret (password, key) is ever printed.
class NetworkToStringHelper
{
public:
    static QString name(QNetworkReply::NetworkError error);
    static QString name(QAbstractSocket::SocketError error);
    static QString name(QAbstractSocket::SocketState state);
    static QString name(QSslError::SslError error);
    static QString name(QNetworkProxy::ProxyType type);
    static QString name(QNetworkInformation::Reachability reachability);
    static QString description(QAbstractSocket::SocketError error);

    /// The part after the last "::", or the whole text when it has none.
    static QString toShortEnumValueName(const QString& name);
    static QString shortName(QAbstractSocket::SocketError error);

    static QString toString(const QAuthenticator* authenticator);
    static QString toString(const QSslPreSharedKeyAuthenticator* authenticator);
    static QString toString(const QUrl& url);
    static QString toString(const QSslError& error);
    static QString toString(const QList<QSslError>& errors);
    static QString toString(const QNetworkProxy& proxy);
    static QString toString(const QNetworkRequest& request);
    static QString toString(const QNetworkReply* reply);

    /// "NETWORK_ERROR: " line of a failed HTTP client request; "nullptr" for a null reply.
    static QString toNetworkErrorString(const QString& message, const QNetworkReply* reply);
    static QString toNetworkErrorString(const QNetworkReply* reply);
};
