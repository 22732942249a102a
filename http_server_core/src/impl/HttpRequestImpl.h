/*
 * Declares the concrete request: the stream reader fills it through the setters as the stream
 * yields its pieces, first method, URI and version, then the headers, while others read it through
 * the overridden getters. A getter called too early returns a default, not an error.
 */
#pragma once

#include "http_server_core/src/HttpRequest.h"

namespace http_server_core_impl {

/// The request that the stream reader fills.
class HttpRequestImpl : public HttpRequest
{
    Q_OBJECT
public:
    // Whoever gives the request a parent takes over its lifetime; the stream reader's `cleanup`
    // deletes only a request that has none.
    explicit HttpRequestImpl(QTcpSocket* socket);

    QTcpSocket* tcpSocket() const override { return m_tcpSocket; }
    HttpRequestMethod method() const override { return m_method; }
    QString path() const override { return m_path; }
    QString originalUrl() const override { return m_originalUrl; }
    const HttpHeaders& headers() const override { return m_headers; }
    const HttpRequestParams& query() const override { return m_query; }
    const HttpCookieList& cookies() const override { return m_cookies; }
    HttpRequestBody* body() const override { return m_body; }

    void setHttpMethod(HttpRequestMethod method) { m_method = method; }
    void setHttpVersion(const QString& version) { m_httpVersion = version; }
    void setUri(const QString& uri);
    void setHttpHeaders(const HttpHeaders& headers);
    void setBody(HttpRequestBody* body);

    static QString toPath(const QString& uri);
    static HttpRequestParams toQuery(const QString& uri);
    static HttpCookieList toCookies(const HttpHeaders& headers);

private:
    QTcpSocket* m_tcpSocket;
    HttpRequestMethod m_method = HttpRequestMethod::Get;
    QString m_httpVersion;
    QString m_path;
    QString m_originalUrl;
    HttpHeaders m_headers;
    HttpRequestParams m_query;
    HttpCookieList m_cookies;
    // Stays null until `setBody` is called, so users of `body` have to check it.
    HttpRequestBody* m_body = nullptr;
};

} // namespace http_server_core_impl
