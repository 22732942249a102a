#pragma once

#include "http_server_core/src/HttpCookieList.h"
#include "http_server_core/src/HttpHeaders.h"
#include "http_server_core/src/HttpRequestMethod.h"
#include "http_server_core/src/HttpRequestParams.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

class HttpRequestBody;
class QTcpSocket;

/// One parsed request.
class HttpRequest : public QObject
{
    Q_OBJECT
public:
    explicit HttpRequest(QObject* parent);

    virtual QTcpSocket* tcpSocket() const = 0;
    virtual HttpRequestMethod method() const = 0;
    virtual QString path() const = 0;
    virtual QString originalUrl() const = 0;
    virtual const HttpHeaders& headers() const = 0;
    virtual const HttpRequestParams& query() const = 0;
    virtual const HttpCookieList& cookies() const = 0;
    virtual HttpRequestBody* body() const = 0;

    HttpCookie cookie(const QString& name) const;
    /// Segment `index` of the path (empty segments skipped) as a number.
    bool requestPathSegmentAsInt64(int index, qint64* out) const;
    /// The client's address: forwarding headers count only when the peer is one of the
    /// trusted proxies (none by default); otherwise the peer's own address.
    QString clientIP() const;
    /// Log text; credentials in headers and cookies are masked.
    QString toString() const;

    /// The reverse proxies whose forwarding headers are believed, for every request; without
    /// them a client could claim any address by sending the headers itself.
    static void setTrustedProxies(const QList<QHostAddress>& proxies);
    static QList<QHostAddress> trustedProxies();
};
