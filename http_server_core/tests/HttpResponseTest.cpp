/*
 * Checks responses, requests and the context that joins them, mostly without a network: objects
 * are built directly, changed through their setters and read back. Spies count the signals and a
 * log capture counts the refusals. SocketPair supplies a real peer address for the test that asks
 * where a request came from. The list of proxies is static, so the test that fills it has to empty
 * it again.
 */
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/impl/HttpRequestImpl.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(HttpResponseTest, NewResponseIsOkWithKeepAliveAndNoBody)
{
    HttpResponse response(nullptr);
    EXPECT_EQ(response.statusLine(), QByteArray("HTTP/1.1 200 OK"));
    ASSERT_EQ(response.headers().all().size(), 1);
    EXPECT_EQ(response.headers().connection(), QStringLiteral("keep-alive"));
    EXPECT_EQ(response.messageBody(), nullptr);
    EXPECT_EQ(response.toString(),
        QStringLiteral(
            "HttpResponse[m_statusCode=HttpResponseStatusCode[m_value=200 (Ok)], "
            "m_headers=HttpHeaders[HttpHeader[Connection: keep-alive]], m_body=nullptr]"));
}

TEST(HttpResponseTest, RedirectKeepsRedirectionCodesAndOtherwiseSendsSeeOther)
{
    HttpResponse response(nullptr);
    QSignalSpy ready(&response, &HttpResponse::responseReady);
    response.redirect(
        QStringLiteral("/there"), HttpResponseStatusCode(HttpResponseStatusCode::MovedPermanently));
    EXPECT_EQ(response.statusCode().value(), HttpResponseStatusCode::MovedPermanently);
    EXPECT_EQ(response.headers().headerValue(QStringLiteral("Location")), QStringLiteral("/there"));
    // 200 is no redirection code, so 303 is sent instead. The new Location replaces the first one,
    // while the ready signal fires for each call.
    response.redirect(QStringLiteral("/again"), HttpResponseStatusCode(HttpResponseStatusCode::Ok));
    EXPECT_EQ(response.statusCode().value(), HttpResponseStatusCode::SeeOther);
    EXPECT_EQ(response.headers().count(QStringLiteral("Location")), 1);
    EXPECT_EQ(ready.count(), 2);
}

TEST(HttpResponseTest, LineBreaksInLocationTypeOrCookieNeverReachTheHeaders)
{
    test_support::LogCapture log;
    HttpResponse response(nullptr);
    // A refused target leaves nowhere to redirect to, so the status becomes 500 and not the 302
    // asked for. This refusal and the two below log one critical message each.
    response.redirect(QStringLiteral("/a\r\nSet-Cookie: evil=1"), HttpResponseStatusCode(302));
    EXPECT_FALSE(response.headers().contains(QStringLiteral("Location")));
    EXPECT_EQ(response.statusCode().value(), HttpResponseStatusCode::InternalServerError);
    response.setContentType(QStringLiteral("text/html\nX: y"));
    EXPECT_FALSE(response.headers().contains(QStringLiteral("Content-Type")));
    // The explicit length of 3 keeps the NUL and the x; without it the string would end after v
    // and hold nothing to refuse.
    response.addCookie(HttpCookie(QStringLiteral("n"), QString::fromUtf8("v\0x", 3)));
    EXPECT_FALSE(response.headers().contains(QStringLiteral("Set-Cookie")));
    EXPECT_FALSE(response.headers().hasUnsafeHeader());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Refused")), 3);
}

TEST(HttpResponseTest, CookiesAccumulateAndContentTypeIsReplaced)
{
    HttpResponse response(nullptr);
    response.addCookie(HttpCookie(QStringLiteral("a"), QStringLiteral("1")));
    response.addCookie(HttpCookie(QStringLiteral("b"), QStringLiteral("2")));
    response.setContentType(QStringLiteral("text/plain"));
    response.setContentType(QStringLiteral("text/html"));
    EXPECT_EQ(response.headers().count(QStringLiteral("Set-Cookie")), 2);
    EXPECT_EQ(response.headers().count(QStringLiteral("Content-Type")), 1);
    // The type set last is the one that stays, and it stands behind both cookies.
    EXPECT_EQ(response.headers().all().last().value(), QStringLiteral("text/html"));
    EXPECT_FALSE(response.toString().contains(QStringLiteral("a=1")));
}

TEST(HttpResponseTest, NewBodyReleasesTheDeviceBefore)
{
    HttpResponse response(nullptr);
    auto* device = new QBuffer();
    ASSERT_TRUE(device->open(QIODevice::ReadOnly));
    QPointer<QBuffer> guard(device);
    response.setMessageBody(device);
    EXPECT_EQ(response.messageBody(), device);
    response.setMessageBody(QByteArray("hello"));
    EXPECT_FALSE(device->isOpen());
    // The old device is closed at once but deleted through the event loop. No loop runs here, so
    // the test delivers the deletion itself before it checks the guard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(response.messageBody()->readAll(), QByteArray("hello"));

    test_support::LogCapture log;
    // The cast selects the device overload. A null device clears the body, and the failure shows
    // only in the log.
    response.setMessageBody(static_cast<QIODevice*>(nullptr));
    EXPECT_EQ(response.messageBody(), nullptr);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Failed to set QIODevice for Read/Write")), 1);
}

TEST(HttpResponseTest, FileGetsAnETagOnlyForExactlyOctetStream)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    // A parameter after the type is enough to lose the ETag. The empty string stands for a
    // response whose type is never set.
    for (const QString& type :
        { QStringLiteral("application/octet-stream; charset=x"), QString() }) {
        HttpResponse response(nullptr);
        if (!type.isEmpty()) {
            response.setContentType(type);
        }
        auto* file = new QFile(path);
        ASSERT_TRUE(file->open(QIODevice::ReadOnly));
        response.send(file);
        EXPECT_FALSE(response.headers().contains(QStringLiteral("ETag")));
    }
    HttpResponse response(nullptr);
    // The type has to be set before send, which decides about the ETag.
    response.setContentType(QStringLiteral("application/octet-stream"));
    auto* file = new QFile(path);
    ASSERT_TRUE(file->open(QIODevice::ReadOnly));
    response.send(file);
    const QString etag = response.headers().headerValue(QStringLiteral("ETag"));
    EXPECT_EQ(etag.size(), 40);
    EXPECT_EQ(etag, etag.toLower());
    EXPECT_EQ(response.messageBody(), file);
}

/// A connected loopback pair: the server side stands for the request's socket.
class SocketPair
{
public:
    explicit SocketPair(std::unique_ptr<QTcpSocket> client)
        : m_client(std::move(client))
    {
        // A constructor cannot use the ASSERT macros, because they contain a return statement with
        // a value.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        m_client->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        EXPECT_TRUE(test_support::waitUntil([this]() { return m_server.hasPendingConnections(); }));
        m_peer.reset(m_server.nextPendingConnection());
        // The server is the parent of the sockets it hands out; detaching this one leaves m_peer
        // as its only owner.
        m_peer->setParent(nullptr);
    }
    QTcpSocket* client() const { return m_client.get(); }
    QTcpSocket* peer() const { return m_peer.get(); }

private:
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_client;
    std::unique_ptr<QTcpSocket> m_peer;
};

TEST(HttpRequestTest, PathSegmentsAndLogFormWithMaskedCredentials)
{
    http_server_core_impl::HttpRequestImpl request(nullptr);
    request.setUri(QStringLiteral("/api/v1/rooms/42/messages"));
    qint64 id = -1;
    // Segments count from 0: api, v1, rooms, 42, messages. Index 3 is the number, index 2 holds
    // text and index 5 lies past the end. A failed call returns false and leaves id as it was, so
    // it is still 42 after both.
    EXPECT_TRUE(request.requestPathSegmentAsInt64(3, &id));
    EXPECT_EQ(id, 42);
    EXPECT_FALSE(request.requestPathSegmentAsInt64(2, &id));
    EXPECT_FALSE(request.requestPathSegmentAsInt64(5, &id));
    EXPECT_EQ(id, 42);
    // Empty segments are not counted, so 12 has index 0 despite the two slashes before it.
    request.setUri(QStringLiteral("//12//"));
    EXPECT_TRUE(request.requestPathSegmentAsInt64(0, &id));
    EXPECT_EQ(id, 12);

    HttpHeaders headers;
    headers.appendWithoutRewrite(QStringLiteral("Authorization"), QStringLiteral("Basic c2VjcmV0"));
    headers.appendWithoutRewrite(QStringLiteral("Cookie"), QStringLiteral("SessionId=deadbeef"));
    request.setHttpHeaders(headers);
    // The text form keeps the cookie's name but masks its value, and the credentials in
    // Authorization must not appear either.
    const QString text = request.toString();
    EXPECT_FALSE(text.contains(QStringLiteral("c2VjcmV0")));
    EXPECT_FALSE(text.contains(QStringLiteral("deadbeef")));
    EXPECT_TRUE(text.contains(QStringLiteral("m_cookies=HttpCookieList[SessionId=***;]")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(", m_body=]")));
}

TEST(HttpRequestTest, ForwardingHeadersCountOnlyFromTrustedProxies)
{
    SocketPair pair(std::make_unique<QTcpSocket>());
    http_server_core_impl::HttpRequestImpl request(pair.peer());
    HttpHeaders headers;
    headers.appendWithoutRewrite(
        QStringLiteral("X-Forwarded-For"), QStringLiteral("192.0.2.7, 10.0.0.1"));
    request.setHttpHeaders(headers);
    EXPECT_EQ(request.clientIP(), QStringLiteral("127.0.0.1"));

    HttpRequest::setTrustedProxies({ QHostAddress(QHostAddress::LocalHost) });
    // Nothing in the request changed, so the list is consulted when the address is asked for. Of
    // the two forwarded addresses the first one counts.
    EXPECT_EQ(request.clientIP(), QStringLiteral("192.0.2.7"));
    headers.appendWithoutRewrite(QStringLiteral("x-real-ip"), QStringLiteral("10.1.2.3"));
    request.setHttpHeaders(headers);
    // X-Real-IP goes before X-Forwarded-For, and its name is matched without regard to case.
    EXPECT_EQ(request.clientIP(), QStringLiteral("10.1.2.3"));
    headers.append(QStringLiteral("X-Real-IP"), QStringLiteral("not-an-address"));
    request.setHttpHeaders(headers);
    // A value that is no address gives an empty result; neither X-Forwarded-For nor the socket's
    // address takes its place.
    EXPECT_EQ(request.clientIP(), QString());
    HttpRequest::setTrustedProxies({});
    EXPECT_EQ(request.clientIP(), QStringLiteral("127.0.0.1"));
}

TEST(HttpRequestContextTest, OwnsRequestAndResponseAndAsksTheSocketAboutEncryption)
{
    // A TLS-capable socket that never started encryption carries plain HTTP.
    auto* sslSocket = new QSslSocket();
    auto* request = new http_server_core_impl::HttpRequestImpl(sslSocket);
    // The socket goes with the request, which goes with the context at the end of the block below.
    sslSocket->setParent(request);
    QPointer<HttpRequest> requestGuard(request);
    {
        HttpRequestContext context(nullptr, request);
        EXPECT_EQ(request->parent(), &context);
        EXPECT_FALSE(context.isSslSecured());
        QSignalSpy ready(&context, &HttpRequestContext::responseReady);
        // The signal is raised by the response, and the context has to pass it on to its own
        // listeners.
        context.response()->send(HttpResponseStatusCode(HttpResponseStatusCode::NoContent));
        EXPECT_EQ(ready.count(), 1);
    }
    EXPECT_TRUE(requestGuard.isNull());
}

} // namespace
