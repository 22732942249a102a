/*
 * Implements the helpers that every request shares on top of the virtual getters: cookie lookup,
 * numeric path segments, the client's address and the log text. The address depends on a
 * process-wide proxy list, which decides whether forwarding headers are read at all. Everything
 * else is derived from the request on each call.
 */
#include "http_server_core/src/HttpRequest.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

// One list for the whole process, created on first use. It has no lock, so it must not be replaced
// while another thread is reading it.
QList<QHostAddress>& trustedProxyList()
{
    static QList<QHostAddress> proxies;
    return proxies;
}

bool isTrustedPeer(const QHostAddress& peer)
{
    for (const QHostAddress& proxy : trustedProxyList()) {
        // Tolerant conversion lets an IPv4 entry match the same address in IPv4-mapped IPv6 form,
        // which a dual-stack socket may report.
        if (proxy.isEqual(peer, QHostAddress::TolerantConversion)) {
            return true;
        }
    }
    return false;
}

QString addressText(const QString& value)
{
    QHostAddress address;
    if (!address.setAddress(value.trimmed())) {
        // Text that is no address gives an empty string, so a malformed header is never passed on
        // as an address.
        return QString(QLatin1String(""));
    }
    return address.toString();
}

} // namespace

void HttpRequest::setTrustedProxies(const QList<QHostAddress>& proxies)
{
    trustedProxyList() = proxies;
}

QList<QHostAddress> HttpRequest::trustedProxies() { return trustedProxyList(); }

HttpRequest::HttpRequest(QObject* parent)
    : QObject(parent)
{ }

HttpCookie HttpRequest::cookie(const QString& name) const
{
    return cookies().findHttpCookieByName(name);
}

bool HttpRequest::requestPathSegmentAsInt64(int index, qint64* out) const
{
    // Empty parts are dropped before counting, so in "/api//42" index 1 is 42. On any failure *out
    // keeps its old value.
    const QStringList segments = path().split(u'/', Qt::SkipEmptyParts);
    if (index < 0 || index >= segments.size()) {
        return false;
    }
    bool ok = false;
    const qint64 number = segments.at(index).toLongLong(&ok);
    if (!ok) {
        return false;
    }
    *out = number;
    return true;
}

QString HttpRequest::clientIP() const
{
    QTcpSocket* socket = tcpSocket();
    // Without a socket the peer is a null address, whose text is empty.
    const QHostAddress peer = socket ? socket->peerAddress() : QHostAddress();
    // Forwarding headers are the client's own words unless a proxy we run put them there.
    if (isTrustedPeer(peer)) {
        static const char* const singleAddressHeaders[] = { "X-Client-IP", "CF-Connecting-IP",
            "Fastly-Client-Ip", "True-Client-Ip", "X-Real-IP", "X-Cluster-Client-IP" };
        const HttpHeaders& all = headers();
        for (const char* name : singleAddressHeaders) {
            const QString header = QLatin1String(name);
            if (all.contains(header)) {
                // The first header present decides, in list order. If its text can't be parsed the
                // result is empty, and neither later headers nor the peer address are tried.
                return addressText(all.headerValue(header));
            }
        }
        const QString forwardedFor = all.headerValue(QStringLiteral("X-Forwarded-For"));
        if (!forwardedFor.isEmpty()) {
            return addressText(forwardedFor.split(u',').first());
        }
    }
    return peer.toString();
}

QString HttpRequest::toString() const
{
    // Headers and cookies go through their own toString(), which does the masking; the body's
    // content is left out.
    return QStringLiteral("HttpRequest[m_tcpSocket=") + QStringLiteral("0x")
        + QString::number(reinterpret_cast<quintptr>(tcpSocket()), 16)
        + QStringLiteral(", m_method=") + method().name() + QStringLiteral(", m_path=") + path()
        + QStringLiteral(", m_originalUrl=") + originalUrl() + QStringLiteral(", m_headers=")
        + headers().toString() + QStringLiteral(", m_query=") + query().toString()
        + QStringLiteral(", m_cookies=") + cookies().toString() + QStringLiteral(", m_body=]");
}
