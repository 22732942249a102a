/*
 * Derives path, query and cookies once, when the URI and the headers are set, so the getters only
 * return stored values. Parsing is lenient: a query item or cookie that does not split into
 * exactly one name and one value is left out, and the request goes on.
 */
#include "http_server_core/src/impl/HttpRequestImpl.h"

#include "http_server_core/src/HttpRequestBody.h"

namespace http_server_core_impl {

namespace {

QString decodeQueryText(const QString& text)
{
    // Escapes become bytes first and are read as UTF-8 afterwards, so the two escapes in `%C3%A9`
    // give one character.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLatin1())).trimmed();
}

} // namespace

HttpRequestImpl::HttpRequestImpl(QTcpSocket* socket)
    : HttpRequest(nullptr)
    , m_tcpSocket(socket)
{ }

void HttpRequestImpl::setUri(const QString& uri)
{
    m_originalUrl = uri;
    m_path = toPath(uri);
    m_query = toQuery(uri);
}

void HttpRequestImpl::setHttpHeaders(const HttpHeaders& headers)
{
    m_headers = headers;
    m_cookies = toCookies(headers);
}

void HttpRequestImpl::setBody(HttpRequestBody* body)
{
    m_body = body;
    if (m_body) {
        // Makes the request the owner: the body is deleted with it.
        m_body->setParent(this);
    }
}

QString HttpRequestImpl::toPath(const QString& uri)
{
    const qsizetype question = uri.indexOf(u'?');
    // Escapes stay as they are: `/a%20b?x=1` gives `/a%20b`.
    return question < 0 ? uri : uri.left(question);
}

HttpRequestParams HttpRequestImpl::toQuery(const QString& uri)
{
    HttpRequestParams params;
    const QStringList pieces = uri.split(u'?');
    if (pieces.size() < 2) {
        return params;
    }
    QString query = pieces.at(1);
    // Has to come before decoding: a literal plus arrives as `%2B` and would otherwise turn into a
    // space.
    query.replace(u'+', u' ');
    const QStringList items = query.split(u'&');
    for (const QString& item : items) {
        const QStringList parts = item.split(u'=');
        if (parts.size() != 2) {
            continue;
        }
        params.append(HttpRequestParam(decodeQueryText(parts.at(0)), decodeQueryText(parts.at(1))));
    }
    return params;
}

HttpCookieList HttpRequestImpl::toCookies(const HttpHeaders& headers)
{
    HttpCookieList cookies;
    const QStringList pieces = headers.cookie().split(u';', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        const QStringList parts = piece.split(u'=');
        if (parts.size() != 2) {
            continue;
        }
        cookies.append(HttpCookie(parts.at(0).trimmed(), parts.at(1).trimmed()));
    }
    return cookies;
}

} // namespace http_server_core_impl
