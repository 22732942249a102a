/*
 * Gives the HTTP server tests a raw socket client, a curl runner and recognisable test data. The
 * client and the server under test share one thread, so waiting goes through waitUntil, which lets
 * both make progress. RawClient gathers incoming bytes into one buffer, and its waits parse that
 * buffer anew until enough whole responses are there. Tests therefore send first, wait next, and
 * read the split responses last.
 */
#pragma once

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpServer.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace http_server_core_test {

enum class Transport { Plain, Tls };

inline std::string transportName(Transport transport)
{
    return transport == Transport::Plain ? "Plain" : "Tls";
}

using TestCertificate = test_support::TestCertificate;

/// A client connection driven from the test's own event loop.
class RawClient
{
public:
    explicit RawClient(Transport transport, quint16 port)
    {
        if (transport == Transport::Tls) {
            auto* ssl = new QSslSocket;
            ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
            m_socket.reset(ssl);
            // Waits for encryption, not just for the TCP connection, so that isConnected() also
            // vouches for a finished handshake.
            m_connected = test_support::waitUntil([ssl]() { return ssl->isEncrypted(); }, 10000);
        } else {
            m_socket = std::make_unique<QTcpSocket>();
            m_socket->connectToHost(QStringLiteral("127.0.0.1"), port);
            m_connected = test_support::waitUntil(
                [this]() { return m_socket->state() == QAbstractSocket::ConnectedState; });
        }
        // Attached once the connection attempt is over; tests send afterwards, so no response
        // precedes it. The lambda captures this, so a client has to stay where it was constructed.
        QObject::connect(m_socket.get(), &QTcpSocket::readyRead,
            [this]() { m_received += m_socket->readAll(); });
    }

    bool isConnected() const { return m_connected; }
    QTcpSocket* socket() const { return m_socket.get(); }
    void send(QByteArray const& bytes) { m_socket->write(bytes); }

    /// Waits until `count` whole responses (header block plus Content-Length bytes) arrived.
    bool waitForResponses(int count, int timeoutMs = 10000)
    {
        return test_support::waitUntil(
            [this, count]() { return splitResponses().size() >= count; }, timeoutMs);
    }
    bool waitForText(QByteArray const& text, int timeoutMs = 10000)
    {
        return test_support::waitUntil(
            [this, &text]() { return m_received.contains(text); }, timeoutMs);
    }
    bool waitForDisconnect(int timeoutMs = 10000)
    {
        return test_support::waitUntil(
            [this]() { return m_socket->state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }

    QByteArray const& received() const { return m_received; }

    /// The complete responses received so far, each as its header block and body.
    QList<QPair<QByteArray, QByteArray>> splitResponses() const
    {
        QList<QPair<QByteArray, QByteArray>> result;
        qsizetype pos = 0;
        while (true) {
            qsizetype const end = m_received.indexOf("\r\n\r\n", pos);
            if (end < 0)
                break;
            QByteArray const head = m_received.mid(pos, end + 4 - pos);
            // Stays 0 when the block has no Content-Length, so such a response ends at its blank
            // line.
            qint64 length = 0;
            for (QByteArray const& line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // With setHeadOnlyResponses(1), the block found while result is empty has no body, and
            // the next one is read normally.
            bool const headOnly = m_headOnlyNext > result.size();
            // An interim 100 answer becomes an entry of its own, so the final response then sits
            // at index 1.
            if (head.startsWith("HTTP/1.1 100 ") || headOnly)
                length = 0;
            // A body still on its way ends the scan; the next call starts over from the first
            // byte.
            if (m_received.size() < end + 4 + length)
                break;
            result.append({ head, m_received.mid(end + 4, length) });
            pos = end + 4 + length;
        }
        return result;
    }

    /// The first `count` responses carry no body whatever their Content-Length (HEAD).
    void setHeadOnlyResponses(int count) { m_headOnlyNext = count; }

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
    bool m_connected = false;
    int m_headOnlyNext = 0;
};

/// Runs curl without blocking the event loop that serves it.
struct CurlResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline CurlResult runCurl(QStringList const& arguments, int timeoutMs = 60000)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
        QStringList { QStringLiteral("-s"), QStringLiteral("-k") } + arguments);
    // The exit code stays -1 if curl does not start or has to be killed, so checking for 0 catches
    // both.
    CurlResult result;
    if (!curl.waitForStarted(5000))
        return result;
    test_support::waitUntil([&curl]() { return curl.state() == QProcess::NotRunning; }, timeoutMs);
    if (curl.state() != QProcess::NotRunning) {
        curl.kill();
        curl.waitForFinished(5000);
        return result;
    }
    result.exitCode = curl.exitCode();
    result.out = curl.readAllStandardOutput();
    result.err = curl.readAllStandardError();
    return result;
}

/// Bytes whose every position is recognisable, so an offset or a lost piece shows.
inline QByteArray patternBytes(qint64 size)
{
    // The i / 251 term breaks the 256-byte cycle that i * 7 alone would have: byte 0 is 0, but
    // byte 256 is (1792 + 1) & 0xff = 1.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

} // namespace http_server_core_test
