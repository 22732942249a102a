#include "qtaux_network/src/TcpListener.h"

#include "qtaux_network/src/DenyList.h"
#include "qtaux_network/src/SilentHolderBound.h"
#include "qtaux_network/src/TcpSocketProtocolResolver.h"
#include "qtaux_network/src/TlsSocket.h"
#include "qtaux_network/tests/PaddedCertificate.h"
#include "qtaux_network/tests/RawTlsClient.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/TestNames.h"
#include "test_support/src/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using test_support::LogCapture;
using test_support::waitUntil;

// One self-signed certificate for 127.0.0.1 for the whole suite, made by the openssl tool.
const test_support::TestCertificate* testCertificate = nullptr;

class TcpListenerTest : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        testCertificate = &test_support::TestCertificate::instance();
        ASSERT_TRUE(testCertificate->isValid()) << testCertificate->error.toStdString();
    }

protected:
    void TearDown() override { TcpListener::setDenyList({}); }
};

// A listener on port 0 that keeps what its signals hand over (and so owns those sockets).
struct Harness
{
    explicit Harness(bool withCertificate = true, const QString& host = "127.0.0.1")
    {
        const HostPort hostPort(host, 0);
        listener = withCertificate ? std::make_unique<TcpListener>(
                       hostPort, testCertificate->certificate, testCertificate->key, nullptr)
                                   : std::make_unique<TcpListener>(hostPort, nullptr);
        QObject::connect(listener.get(), &TcpListener::newDataFrameConnection,
            [this](QTcpSocket* socket) { dataFrame.append(taken(socket)); });
        QObject::connect(listener.get(), &TcpListener::newHttpConnection,
            [this](QTcpSocket* socket) { http.append(taken(socket)); });
        QObject::connect(listener.get(), &TcpListener::newWebSocketConnection,
            [this](QTcpSocket* socket) { webSocket.append(taken(socket)); });
    }
    // A socket handed over closed could never tell its owner: its disconnected() is gone.
    QTcpSocket* taken(QTcpSocket* socket)
    {
        if (socket->state() != QAbstractSocket::ConnectedState)
            ++handedOverClosed;
        return socket;
    }
    ~Harness()
    {
        listener.reset();
        qDeleteAll(dataFrame);
        qDeleteAll(http);
        qDeleteAll(webSocket);
    }
    quint16 port() const { return listener->serverPort(); }
    int handedOver() const { return int(dataFrame.size() + http.size() + webSocket.size()); }
    int resolvers() const { return listener->unclassifiedConnectionCount(); }

    std::unique_ptr<TcpListener> listener;
    QList<QTcpSocket*> dataFrame;
    QList<QTcpSocket*> http;
    QList<QTcpSocket*> webSocket;
    int handedOverClosed = 0;
};

enum class Outcome { DataFrame, Http, WebSocket, Closed };

QList<QTcpSocket*>* handedList(Harness* harness, Outcome outcome)
{
    switch (outcome) {
    case Outcome::DataFrame:
        return &harness->dataFrame;
    case Outcome::Http:
        return &harness->http;
    case Outcome::WebSocket:
        return &harness->webSocket;
    case Outcome::Closed:
        break;
    }
    return nullptr;
}

QByteArray readAtLeast(QTcpSocket* socket, qsizetype size)
{
    waitUntil([&] { return socket->bytesAvailable() >= size; });
    return socket->readAll();
}

// Checks the outcome of sending `bytes`: the socket handed over through the expected signal
// with its data unread, or the connection closed with the expected critical line (none if
// empty) and nothing handed over.
void expectOutcome(Harness* harness, QAbstractSocket* client, const QByteArray& bytes,
    Outcome outcome, bool encrypted, const QString& critical, const LogCapture& log)
{
    if (outcome == Outcome::Closed) {
        EXPECT_TRUE(
            waitUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(harness->handedOver(), 0);
        EXPECT_EQ(client->bytesAvailable(), 0);
        if (!critical.isEmpty()) {
            EXPECT_TRUE(log.texts(QtCriticalMsg).contains(critical)) << critical.toStdString();
        }
        return;
    }
    QList<QTcpSocket*>* list = handedList(harness, outcome);
    ASSERT_TRUE(waitUntil([&] { return list->size() == 1; }));
    EXPECT_EQ(harness->handedOver(), 1);
    QTcpSocket* socket = list->at(0);
    EXPECT_EQ(TlsSocket::isEncryptedSocket(socket), encrypted);
    EXPECT_EQ(readAtLeast(socket, bytes.size()), bytes);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return harness->resolvers() == 0; }));
}

QByteArray clientHello() { return QByteArray("\x16\x03\x01\x00\x10\x01\x00\x00", 8); }

// A request line that never ends, far past the header-block bound.
QByteArray unendingGetLine() { return "GET /" + QByteArray(100000, 'a'); }

QByteArray oversizedGet()
{
    QByteArray bytes = "GET / HTTP/1.1\r\n";
    while (bytes.size() <= TcpSocketProtocolResolver::MaxGetHeaderBlockSize)
        bytes += "X-Filler: 0123456789abcdef\r\n";
    return bytes;
}

struct StreamCase
{
    const char* name;
    QByteArray bytes;
    Outcome outcome;
    const char* critical;
};

class TcpListenerPlainTest : public TcpListenerTest, public testing::WithParamInterface<StreamCase>
{
};

TEST_P(TcpListenerPlainTest, ResolvesPlainStream)
{
    const StreamCase& row = GetParam();
    Harness harness;
    LogCapture log;
    QTcpSocket client;
    client.connectToHost("127.0.0.1", harness.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(row.bytes);
    expectOutcome(
        &harness, &client, row.bytes, row.outcome, false, QString::fromLatin1(row.critical), log);
}

const StreamCase plainCases[] = {
    { "get", "GET /index.html HTTP/1.1\r\nHost: a\r\n\r\n", Outcome::Http, "" },
    { "put on first bytes", "PUT /upload HTTP/1.1\r\n", Outcome::Http, "" },
    { "head on first bytes", "HEAD /abc", Outcome::Http, "" },
    { "get followed by a letter", "GETX / HTTP/1.1\r\n\r\n", Outcome::Http, "" },
    { "websocket upgrade",
        "GET /ws HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n",
        Outcome::WebSocket, "" },
    { "connection with two tokens",
        "GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n\r\n",
        Outcome::Http, "" },
    { "plain data frame", QByteArray("QLNARDF:\x00\x00\x00\x00", 12), Outcome::Closed,
        "DataFrame protocol on non-encrypted socket is not supported 127.0.0.1" },
    { "garbage", "\x01garbage-bytes", Outcome::Closed, "Unknown protocol on 127.0.0.1" },
    { "oversized get header block", oversizedGet(), Outcome::Closed,
        "Unknown protocol on 127.0.0.1" },
    { "get line without a line feed", unendingGetLine(), Outcome::Closed,
        "Unknown protocol on 127.0.0.1" },
    { "megabyte without a protocol", QByteArray(1 << 20, 'x'), Outcome::Closed,
        "Unknown protocol on 127.0.0.1" },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, TcpListenerPlainTest, testing::ValuesIn(plainCases), test_support::CaseName());

class TcpListenerTlsTest : public TcpListenerTest, public testing::WithParamInterface<StreamCase>
{
};

// The test's own TLS client, which verifies the listener's certificate.
void connectEncrypted(QSslSocket* client, quint16 port)
{
    QSslConfiguration configuration = client->sslConfiguration();
    configuration.setCaCertificates({ testCertificate->certificate });
    client->setSslConfiguration(configuration);
    client->connectToHostEncrypted("127.0.0.1", port);
}

TEST_P(TcpListenerTlsTest, ResolvesAgainInsideTls)
{
    const StreamCase& row = GetParam();
    Harness harness;
    LogCapture log;
    QSslSocket client;
    connectEncrypted(&client, harness.port());
    ASSERT_TRUE(waitUntil([&] { return client.isEncrypted(); }))
        << client.errorString().toStdString();
    client.write(row.bytes);
    expectOutcome(
        &harness, &client, row.bytes, row.outcome, true, QString::fromLatin1(row.critical), log);
}

const StreamCase tlsCases[] = {
    { "https get", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", Outcome::Http, "" },
    { "websocket upgrade lower case",
        "GET /ws HTTP/1.1\r\nupgrade: websocket\r\nconnection: upgrade\r\nHost: a\r\n\r\n",
        Outcome::WebSocket, "" },
    { "websocket connection line first upper case",
        "GET /ws HTTP/1.1\r\nCONNECTION: UPGRADE\r\nHost: a\r\nUPGRADE: WEBSOCKET\r\n\r\n",
        Outcome::WebSocket, "" },
    { "data frame", QByteArray("QLNARDF:\x00\x00\x00\x04ping", 16), Outcome::DataFrame, "" },
    { "second client hello", clientHello(), Outcome::Closed,
        "Trying to initiate SSL-Handshake on already encrypted socket, aborting connection..." },
    { "garbage", "\x01garbage-bytes", Outcome::Closed, "Unknown protocol on 127.0.0.1" },
    { "get line without a line feed", unendingGetLine(), Outcome::Closed,
        "Unknown protocol on 127.0.0.1" },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, TcpListenerTlsTest, testing::ValuesIn(tlsCases), test_support::CaseName());

TEST_F(TcpListenerTest, DataFrameConnectionFromOpensslClient)
{
    Harness harness;
    QProcess client;
    client.start("openssl",
        { "s_client", "-connect", QStringLiteral("127.0.0.1:%1").arg(harness.port()), "-CAfile",
            testCertificate->certificatePath, "-verify_return_error", "-quiet" });
    ASSERT_TRUE(client.waitForStarted());
    const QByteArray frame("QLNARDF:\x00\x00\x00\x05hello", 17);
    client.write(frame);
    ASSERT_TRUE(waitUntil([&] { return harness.dataFrame.size() == 1; }, 15000))
        << client.readAllStandardError().toStdString();
    QTcpSocket* socket = harness.dataFrame.at(0);
    EXPECT_TRUE(TlsSocket::isEncryptedSocket(socket));
    EXPECT_EQ(readAtLeast(socket, frame.size()), frame);
    client.kill();
    client.waitForFinished();
}

// The listener's thread serves everyone, so a handshake must finish while it is busy elsewhere:
// here it is blocked outright, and a client on a thread of its own still gets its session.
TEST_F(TcpListenerTest, HandshakeCompletesWhileTheListenersThreadIsBlocked)
{
    Harness harness;
    const quint16 port = harness.port();
    const QSslCertificate certificate = testCertificate->certificate;
    std::atomic<bool> encrypted = false;
    std::atomic<bool> done = false;
    std::atomic<bool> released = false;
    const QByteArray frame("QLNARDF:\x00\x00\x00\x04ping", 16);
    std::thread clientThread([&] {
        QSslSocket client;
        QSslConfiguration configuration = client.sslConfiguration();
        configuration.setCaCertificates({ certificate });
        client.setSslConfiguration(configuration);
        client.connectToHostEncrypted("127.0.0.1", port);
        if (client.waitForEncrypted(20000)) {
            client.write(frame);
            client.waitForBytesWritten(5000);
            encrypted = true;
        }
        done = true;
        while (!released.load()) // kept open until the main thread has read the frame
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    // The ClientHello is seen here and the socket leaves for its handshake thread (where it
    // may be done with already, before the next look: then the thread is blocked for nothing,
    // and a failure here would only say that the machine was quick).
    const bool leftForItsThread = waitUntil([&] {
        return harness.listener->findChildren<TcpSocketProtocolResolver*>().isEmpty()
            && (harness.resolvers() == 1 || harness.dataFrame.size() == 1);
    });
    if (!leftForItsThread) {
        released = true;
        clientThread.join();
        FAIL() << "the socket never left for its handshake thread";
    }
    for (int i = 0; i < 2000 && !done.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(encrypted.load());

    EXPECT_TRUE(waitUntil([&] { return harness.dataFrame.size() == 1; }));
    if (harness.dataFrame.size() == 1) {
        QTcpSocket* socket = harness.dataFrame.at(0);
        EXPECT_EQ(socket->thread(), QThread::currentThread());
        EXPECT_EQ(readAtLeast(socket, frame.size()), frame);
    }
    released = true;
    clientThread.join();
}

class TcpListenerCurlTest : public TcpListenerTest, public testing::WithParamInterface<bool>
{
};

TEST_P(TcpListenerCurlTest, ServesCurlRequest)
{
    const bool https = GetParam();
    Harness harness;
    QProcess curl;
    curl.start("curl",
        { "-sS", "--max-time", "20", "--cacert", testCertificate->certificatePath,
            QStringLiteral("%1://127.0.0.1:%2/hello")
                .arg(https ? "https" : "http")
                .arg(harness.port()) });
    ASSERT_TRUE(curl.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return harness.http.size() == 1; }, 15000));
    QTcpSocket* socket = harness.http.at(0);
    EXPECT_EQ(TlsSocket::isEncryptedSocket(socket), https);
    QByteArray request;
    waitUntil([&] {
        request += socket->readAll();
        return request.contains("\r\n\r\n");
    });
    EXPECT_TRUE(request.startsWith("GET /hello HTTP/1.1\r\n")) << request.toStdString();
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
    ASSERT_TRUE(waitUntil([&] { return curl.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(curl.exitCode(), 0) << curl.readAllStandardError().toStdString();
    EXPECT_EQ(curl.readAllStandardOutput(), "hello");
}

INSTANTIATE_TEST_SUITE_P(Schemes, TcpListenerCurlTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "https" : "http"; });

// The handed-over socket still holds the whole upgrade request: the framework's WebSocket
// server completes the handshake on it for a real secure WebSocket client.
TEST_F(TcpListenerTest, SecureWebSocketSessionOverHandedSocket)
{
    Harness harness;
    QWebSocketServer server("test", QWebSocketServer::NonSecureMode);
    QObject::connect(harness.listener.get(), &TcpListener::newWebSocketConnection, &server,
        [&](QTcpSocket* socket) {
            harness.webSocket.removeOne(socket);
            socket->setParent(&server);
            server.handleConnection(socket);
        });
    QList<QWebSocket*> serverSides;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        QWebSocket* serverSide = server.nextPendingConnection();
        serverSides.append(serverSide);
        QObject::connect(serverSide, &QWebSocket::textMessageReceived, serverSide,
            [serverSide](const QString& text) { serverSide->sendTextMessage("echo " + text); });
    });

    QWebSocket client;
    QSslConfiguration configuration = client.sslConfiguration();
    configuration.setCaCertificates({ testCertificate->certificate });
    client.setSslConfiguration(configuration);
    QStringList received;
    QObject::connect(&client, &QWebSocket::textMessageReceived,
        [&](const QString& text) { received.append(text); });
    QObject::connect(&client, &QWebSocket::connected, [&] { client.sendTextMessage("hi"); });
    client.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/ws").arg(harness.port())));
    EXPECT_TRUE(waitUntil([&] { return received == QStringList { "echo hi" }; }, 15000))
        << client.errorString().toStdString();
    client.close();
    qDeleteAll(serverSides);
}

TEST_F(TcpListenerTest, ClientHelloWithoutCertificateIsRefused)
{
    Harness harness(false);
    LogCapture log;
    QSslSocket client;
    connectEncrypted(&client, harness.port());
    EXPECT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(client.isEncrypted());
    EXPECT_EQ(harness.handedOver(), 0);
    EXPECT_TRUE(
        log.texts(QtCriticalMsg)
            .contains(
                "Failed to initiate SSL-Handshake, m_certificate or/and m_privateKey are NULLs"));
}

TEST_F(TcpListenerTest, SilentPeerIsClosedAfterTenSecondsWithoutLogLine)
{
    Harness harness;
    LogCapture log;
    QTcpSocket client;
    client.connectToHost("127.0.0.1", harness.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("QLNARDF");
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(
        waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 15000));
    EXPECT_GE(elapsed.elapsed(), TcpSocketProtocolResolver::ResolveTimeoutMs - 100);
    EXPECT_EQ(harness.handedOver(), 0);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    EXPECT_TRUE(log.texts(QtWarningMsg).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return harness.resolvers() == 0; }));
}

TEST_F(TcpListenerTest, UnclassifiedConnectionsAreBounded)
{
    Harness harness;
    harness.listener->setMaxUnclassifiedConnections(2);
    // Nobody here is silent for that long: a full bound refuses the newcomer.
    harness.listener->setUnclassifiedSilenceMillis(600000);
    QTcpSocket first;
    QTcpSocket second;
    for (QTcpSocket* client : { &first, &second }) {
        client->connectToHost("127.0.0.1", harness.port());
        ASSERT_TRUE(client->waitForConnected(5000));
    }
    ASSERT_TRUE(waitUntil([&] { return harness.resolvers() == 2; }));

    LogCapture log;
    QTcpSocket third;
    third.connectToHost("127.0.0.1", harness.port());
    EXPECT_TRUE(waitUntil([&] { return third.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(log.contains("Too many unclassified connections, closing: 127.0.0.1"));
    EXPECT_EQ(first.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(second.state(), QAbstractSocket::ConnectedState);

    // A slot that frees up takes the next connection.
    first.abort();
    ASSERT_TRUE(waitUntil([&] { return harness.resolvers() == 1; }));
    QTcpSocket fourth;
    fourth.connectToHost("127.0.0.1", harness.port());
    ASSERT_TRUE(fourth.waitForConnected(5000));
    fourth.write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(waitUntil([&] { return harness.http.size() == 1; }));
}

TEST_F(TcpListenerTest, DestroyedListenerDropsOnlyConnectionsStillBeingClassified)
{
    Harness harness;
    QTcpSocket handed;
    QTcpSocket silent;
    for (QTcpSocket* client : { &handed, &silent }) {
        client->connectToHost("127.0.0.1", harness.port());
        ASSERT_TRUE(client->waitForConnected(5000));
    }
    handed.write("GET / HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return harness.http.size() == 1 && harness.resolvers() == 1; }));
    harness.listener.reset();
    EXPECT_TRUE(waitUntil([&] { return silent.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(handed.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(harness.http.at(0)->state(), QAbstractSocket::ConnectedState);
}

struct DenyCase
{
    const char* name;
    const char* host;
    QStringList denyList;
    bool blocked;
    const char* logLine;
};

class TcpListenerDenyTest : public TcpListenerTest, public testing::WithParamInterface<DenyCase>
{
};

TEST_P(TcpListenerDenyTest, TurnsDeniedPeersAway)
{
    const DenyCase& row = GetParam();
    ASSERT_TRUE(TcpListener::setDenyList(row.denyList));
    Harness harness(true, QString::fromLatin1(row.host));
    LogCapture log;
    QTcpSocket client;
    client.connectToHost(QHostAddress(QString::fromLatin1(row.host)), harness.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    const QByteArray request = "GET / HTTP/1.1\r\n\r\n";
    client.write(request);
    if (row.blocked) {
        EXPECT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(harness.handedOver(), 0);
        EXPECT_EQ(harness.resolvers(), 0);
        EXPECT_TRUE(log.texts(QtDebugMsg).contains(QString::fromLatin1(row.logLine)));
    } else {
        expectOutcome(&harness, &client, request, Outcome::Http, false, QString(), log);
        EXPECT_FALSE(log.contains("Blocked:"));
    }
}

const DenyCase denyCases[] = {
    { "ipv4 entry", "127.0.0.1", { "10.1.2.3", "127.0.0.1" }, true, "Blocked: 127.0.0.1" },
    { "ipv4 peer not listed", "127.0.0.1", { "127.0.0.2", "::1" }, false, "" },
    { "ipv4 mapped entry", "127.0.0.1", { "::ffff:127.0.0.1" }, true, "Blocked: 127.0.0.1" },
    { "ipv6 entry", "::1", { "127.0.0.1", "::1" }, true, "Blocked: ::1" },
    { "ipv6 peer not listed", "::1", { "127.0.0.1", "0.0.0.1", "::2" }, false, "" },
    { "ipv4 network entry", "127.0.0.1", { "127.0.0.0/8" }, true, "Blocked: 127.0.0.1" },
    { "ipv4 networks without the peer", "127.0.0.1", { "10.0.0.0/8", "128.0.0.0/1" }, false, "" },
    { "ipv6 network entry", "::1", { "::/127" }, true, "Blocked: ::1" },
    { "ipv6 network without the peer", "::1", { "::2/127", "2001:db8::/32" }, false, "" },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, TcpListenerDenyTest, testing::ValuesIn(denyCases), test_support::CaseName());

TEST_F(TcpListenerTest, DenyListEntries)
{
    LogCapture log;
    EXPECT_FALSE(TcpListener::setDenyList({ " 192.0.2.7 ", "nonsense", "1.2.3", "2001:db8::5" }));
    EXPECT_EQ(log.criticalCount("Invalid deny list entry: nonsense"), 1);
    EXPECT_EQ(log.criticalCount("Invalid deny list entry: 1.2.3"), 1);
    EXPECT_TRUE(TcpListener::isDenied(QHostAddress("192.0.2.7")));
    EXPECT_TRUE(TcpListener::isDenied(QHostAddress("::ffff:192.0.2.7")));
    EXPECT_TRUE(TcpListener::isDenied(QHostAddress("2001:db8::5")));
    EXPECT_FALSE(TcpListener::isDenied(QHostAddress("2001:db8::6")));
    EXPECT_FALSE(TcpListener::isDenied(QHostAddress("192.0.2.8")));
    EXPECT_TRUE(TcpListener::setDenyList({}));
    EXPECT_FALSE(TcpListener::isDenied(QHostAddress("192.0.2.7")));
}

// A deny list read from an operator's file turns the peer away before any protocol, TLS included;
// a list without the peer lets it through.
TEST_F(TcpListenerTest, DenyListFileTurnsPeersAwayBeforeAnyProtocol)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("deny.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# local peers\n127.0.0.0/8\n");
    file.close();
    DenyList list;
    QStringList errors;
    ASSERT_TRUE(DenyList::readFile(path, &list, &errors)) << errors.join('\n').toStdString();
    TcpListener::installDenyList(list);

    Harness harness;
    LogCapture log;
    QTcpSocket plain;
    plain.connectToHost("127.0.0.1", harness.port());
    QSslSocket encrypted;
    connectEncrypted(&encrypted, harness.port());
    plain.write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(waitUntil([&] {
        return plain.state() == QAbstractSocket::UnconnectedState
            && encrypted.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(plain.bytesAvailable(), 0);
    EXPECT_FALSE(encrypted.isEncrypted());
    EXPECT_EQ(encrypted.bytesAvailable(), 0);
    EXPECT_EQ(harness.handedOver(), 0);
    EXPECT_EQ(log.count(QtDebugMsg, "Blocked: 127.0.0.1"), 2);

    QStringList invalid;
    TcpListener::installDenyList(DenyList::fromEntries({ "10.0.0.0/8" }, &invalid));
    QSslSocket allowed;
    connectEncrypted(&allowed, harness.port());
    ASSERT_TRUE(waitUntil([&] { return allowed.isEncrypted(); }));
    const QByteArray frame("QLNARDF:\x00\x00\x00\x04ping", 16);
    allowed.write(frame);
    expectOutcome(&harness, &allowed, frame, Outcome::DataFrame, true, QString(), log);
}

// Later owners get the socket with an unlimited read buffer: a body past the bound that held
// while the protocol was unknown arrives whole.
TEST_F(TcpListenerTest, HandedOverSocketReadsPastTheClassificationBound)
{
    Harness harness;
    const QByteArray body(4 * TcpSocketProtocolResolver::UnresolvedReadBufferSize, 'b');
    const QByteArray post = "POST /upload HTTP/1.1\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    const QByteArray frame = "QLNARDF:" + body;
    QTcpSocket plain;
    plain.connectToHost("127.0.0.1", harness.port());
    plain.write(post);
    QSslSocket encrypted;
    connectEncrypted(&encrypted, harness.port());
    ASSERT_TRUE(waitUntil([&] { return encrypted.isEncrypted(); }));
    encrypted.write(frame);
    ASSERT_TRUE(
        waitUntil([&] { return harness.http.size() == 1 && harness.dataFrame.size() == 1; }));
    for (const auto& [socket, sent] :
        { std::pair(harness.http.at(0), post), std::pair(harness.dataFrame.at(0), frame) }) {
        EXPECT_EQ(socket->readBufferSize(), 0);
        QByteArray received;
        EXPECT_TRUE(waitUntil([&] {
            received += socket->readAll();
            return received.size() >= sent.size();
        }));
        EXPECT_EQ(received, sent);
    }
}

// Lets a test hand the listener a descriptor as if the system had accepted it.
class AdoptingListener : public TcpListener
{
public:
    using TcpListener::incomingConnection;
    using TcpListener::TcpListener;
};

// What the descriptor names: the target of its /proc entry, empty once it is closed.
QString descriptorTarget(int descriptor)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
}

TEST_F(TcpListenerTest, DescriptorThatCannotBeAdoptedIsClosed)
{
    AdoptingListener listener(HostPort("127.0.0.1", 0), nullptr);
    // A path-only descriptor is open but answers every socket call as a bad descriptor, so the
    // socket cannot adopt it.
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("not-a-socket"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(descriptorTarget(descriptor), path);
    LogCapture log;
    listener.incomingConnection(descriptor);
    EXPECT_TRUE(log.texts(QtCriticalMsg)
                    .contains(QStringLiteral("Failed to call QSslSocket::setSocketDescriptor(), "
                                             "socket descriptor: ")
                        + QString::number(descriptor)));
    // Another thread may have reused the number since; it no longer names the file.
    EXPECT_NE(descriptorTarget(descriptor), path);
    EXPECT_TRUE(waitUntil([&] { return listener.findChildren<QSslSocket*>().isEmpty(); }));
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The first TLS record of a real client: its whole ClientHello, recorded by a plain server.
QByteArray recordedClientHello()
{
    QTcpServer recorder;
    if (!recorder.listen(QHostAddress::LocalHost, 0))
        return QByteArray();
    QSslSocket client;
    client.connectToHostEncrypted("127.0.0.1", recorder.serverPort());
    if (!waitUntil([&] { return recorder.hasPendingConnections(); }))
        return QByteArray();
    std::unique_ptr<QTcpSocket> server(recorder.nextPendingConnection());
    QByteArray record;
    waitUntil([&] {
        record += server->readAll();
        return record.size() >= 5
            && record.size() >= 5 + ((quint8(record.at(3)) << 8) | quint8(record.at(4)));
    });
    client.abort();
    return record;
}

// Peers that stall TLS, before their ClientHello is whole or after the server answered it,
// hold the server's memory within a bound and do not keep a normal client from being served.
TEST_F(TcpListenerTest, StalledHandshakesDoNotStopANormalClient)
{
    constexpr int StalledPerKind = 300;
    // Generous: a stalled TLS connection costs some tens of KiB in the TLS library.
    constexpr qint64 MaxResidentGrowthKiB = 2 * StalledPerKind * 256;
    const QByteArray hello = recordedClientHello();
    ASSERT_GT(hello.size(), 64);
    Harness harness;
    // All from one address here; the share of one address has its own test.
    harness.listener->setMaxUnclassifiedConnectionsPerAddress(
        TcpListener::DefaultMaxUnclassifiedConnections);
    const qint64 residentBefore = residentKiB();
    ASSERT_GT(residentBefore, 0);

    std::vector<std::unique_ptr<QTcpSocket>> neverFinished;
    std::vector<std::unique_ptr<QTcpSocket>> midHandshake;
    for (int i = 0; i < StalledPerKind; ++i) {
        auto& partial = neverFinished.emplace_back(std::make_unique<QTcpSocket>());
        partial->connectToHost("127.0.0.1", harness.port());
        // Half of them say nothing at all, the others stop inside their ClientHello.
        if (i % 2 == 1)
            partial->write(hello.left(hello.size() / 2));
        auto& whole = midHandshake.emplace_back(std::make_unique<QTcpSocket>());
        whole->connectToHost("127.0.0.1", harness.port());
        whole->write(hello);
        // In steps that the listen backlog holds, so that no connection waits for a retry.
        if (i % 10 == 9) {
            ASSERT_TRUE(waitUntil([&] { return harness.resolvers() == 2 * (i + 1); }, 10000))
                << harness.resolvers();
        }
    }
    // Each mid-handshake peer has the server's answer and never replies.
    ASSERT_TRUE(waitUntil(
        [&] {
            return harness.resolvers() == 2 * StalledPerKind
                && std::all_of(midHandshake.cbegin(), midHandshake.cend(),
                    [](const auto& socket) { return socket->bytesAvailable() > 0; });
        },
        20000))
        << harness.resolvers();

    QElapsedTimer elapsed;
    elapsed.start();
    QSslSocket client;
    connectEncrypted(&client, harness.port());
    ASSERT_TRUE(waitUntil([&] { return client.isEncrypted(); }))
        << client.errorString().toStdString();
    client.write(QByteArray("QLNARDF:\x00\x00\x00\x05login", 17));
    ASSERT_TRUE(waitUntil([&] { return harness.dataFrame.size() == 1; }));
    const qint64 servedMs = elapsed.elapsed();
    const qint64 residentGrowth = residentKiB() - residentBefore;
    EXPECT_LT(servedMs, 5000);
    // Served beside the stalled peers, not after their time-out dropped them.
    const auto connected
        = [](const auto& socket) { return socket->state() == QAbstractSocket::ConnectedState; };
    EXPECT_TRUE(std::all_of(neverFinished.cbegin(), neverFinished.cend(), connected));
    EXPECT_TRUE(std::all_of(midHandshake.cbegin(), midHandshake.cend(), connected));
    EXPECT_LT(residentGrowth, MaxResidentGrowthKiB);
    RecordProperty("servedMs", std::to_string(servedMs));
    RecordProperty("residentGrowthKiB", std::to_string(residentGrowth));
}

TEST_F(TcpListenerTest, ListenFailureEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    const quint16 port = busy.serverPort();
    EXPECT_EXIT(TcpListener(HostPort("127.0.0.1", port), nullptr), testing::ExitedWithCode(255),
        "Error in TcpListener, address: 127\\.0\\.0\\.1:[0-9]+, error: ");
}

} // namespace

namespace {

const QByteArray kFrameStart = QByteArrayLiteral("QLNARDF:");

// Waits for a flag that another thread sets, without serving this thread's event loop: what a
// client sends meanwhile piles up at the server.
void waitWithoutServing(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 20000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct VanishingCase
{
    const char* name;
    bool encrypted;
    bool closeNotice;
};

class TcpListenerVanishingPeerTest : public TcpListenerTest,
                                     public testing::WithParamInterface<VanishingCase>
{
};

// A peer that sends its first bytes and its end in one segment is gone before anyone owns the
// socket: the socket is never handed over closed (its owner would wait for a disconnected()
// already emitted), and nothing is left of it.
TEST_P(TcpListenerVanishingPeerTest, PeerLeavingWithItsFirstBytesIsNotHandedOverClosed)
{
    const VanishingCase& row = GetParam();
    constexpr int Connections = 20;
    Harness harness;
    const quint16 port = harness.port();
    std::atomic<bool> done = false;
    std::atomic<int> connected = 0;
    std::thread clients([&] {
        for (int i = 0; i < Connections; ++i) {
            if (row.encrypted) {
                RawTlsClient client;
                if (!client.connect(port))
                    continue;
                ++connected;
                client.setCorked(true);
                client.write(QByteArray("QLNARDF:\x00\x00\x00\x04ping", 16));
                client.shutdownWrite(row.closeNotice);
                client.drainRaw();
            } else {
                QTcpSocket plain;
                plain.connectToHost("127.0.0.1", port);
                if (!plain.waitForConnected(5000))
                    continue;
                ++connected;
                const int descriptor = int(plain.socketDescriptor());
                const int cork = 1;
                ::setsockopt(descriptor, IPPROTO_TCP, TCP_CORK, &cork, sizeof cork);
                const QByteArray request = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
                ::send(descriptor, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
                ::shutdown(descriptor, SHUT_WR);
                char byte;
                while (::recv(descriptor, &byte, 1, 0) > 0) { }
            }
        }
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done.load(); }, 60000));
    clients.join();
    EXPECT_EQ(connected.load(), Connections);
    EXPECT_TRUE(waitUntil([&] { return harness.resolvers() == 0; }));
    EXPECT_EQ(harness.handedOverClosed, 0);
    // Whatever was handed over (a peer whose end came in a later read) learns of the end.
    for (QTcpSocket* socket : harness.dataFrame + harness.http)
        EXPECT_TRUE(
            waitUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
}

const VanishingCase vanishingCases[] = {
    { "tls_close_notice_and_fin", true, true },
    { "tls_fin_only", true, false },
    { "plain_http_and_fin", false, false },
};

INSTANTIATE_TEST_SUITE_P(Rows, TcpListenerVanishingPeerTest, testing::ValuesIn(vanishingCases),
    test_support::CaseName());

class TcpListenerHalfCloseTest : public TcpListenerTest, public testing::WithParamInterface<bool>
{
};

// A peer that ends its side (close notice or FIN) may still read: what was queued for it goes
// out whole before the server closes, rather than being dropped with the connection.
TEST_P(TcpListenerHalfCloseTest, HalfClosedPeerStillGetsWhatIsQueued)
{
    const bool closeNotice = GetParam();
    // Past what the kernel buffers on both sides, so most of it is still queued at the end.
    const QByteArray payload(32 * 1024 * 1024, 'a');
    Harness harness;
    const quint16 port = harness.port();
    std::atomic<bool> queued = false;
    std::atomic<bool> peerEnded = false;
    std::atomic<bool> done = false;
    QByteArray received;
    std::thread clientThread([&] {
        RawTlsClient client;
        if (client.connect(port) && client.write(kFrameStart)) {
            waitWithoutServing(queued);
            client.shutdownWrite(closeNotice);
            waitWithoutServing(peerEnded);
            received = client.readToEnd();
        }
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return harness.dataFrame.size() == 1 || done.load(); }));
    QTcpSocket* socket = harness.dataFrame.value(0);
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(readAtLeast(socket, kFrameStart.size()), kFrameStart);
    int readEnds = 0;
    QObject::connect(socket, &QIODevice::readChannelFinished, [&] { ++readEnds; });
    socket->write(payload);
    queued = true;
    EXPECT_TRUE(waitUntil(
        [&] { return readEnds == 1 || socket->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(readEnds, 1);
    peerEnded = true;
    EXPECT_TRUE(waitUntil([&] { return done.load(); }, 30000));
    clientThread.join();
    EXPECT_EQ(received.size(), payload.size());
    EXPECT_TRUE(received == payload);
    EXPECT_TRUE(waitUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TcpListenerHalfCloseTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
        return info.param ? "close_notice" : "fin_only";
    });

// Records of one byte cost the server a decryption and a system call each: one turn of the
// socket takes a bounded number of them, not all that wait, so that the thread serves its other
// connections in between.
TEST_F(TcpListenerTest, TinyRecordsAreReadInBoundedTurns)
{
    constexpr int Records = 5000;
    constexpr qint64 MaxRecordsPerTurn = 64;
    Harness harness;
    const quint16 port = harness.port();
    std::atomic<bool> handedOver = false;
    std::atomic<bool> sent = false;
    std::thread clientThread([&] {
        RawTlsClient client;
        if (client.connect(port) && client.write(kFrameStart)) {
            waitWithoutServing(handedOver);
            client.setCorked(true);
            for (int i = 0; i < Records; ++i)
                client.write(QByteArray(1, 'r'));
            client.setCorked(false);
        }
        sent = true;
        client.drainRaw();
    });
    ASSERT_TRUE(waitUntil([&] { return harness.dataFrame.size() == 1 || sent.load(); }));
    QTcpSocket* socket = harness.dataFrame.value(0);
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(readAtLeast(socket, kFrameStart.size()), kFrameStart);
    qint64 received = 0;
    qint64 largestTurn = 0;
    int turns = 0;
    QObject::connect(socket, &QIODevice::readyRead, [&] {
        const QByteArray bytes = socket->readAll();
        received += bytes.size();
        largestTurn = std::max<qint64>(largestTurn, bytes.size());
        ++turns;
    });
    handedOver = true;
    // Everything is at the server before it reads on.
    waitWithoutServing(sent);
    EXPECT_TRUE(waitUntil([&] { return received == Records; }, 20000)) << received;
    EXPECT_LE(largestTurn, MaxRecordsPerTurn);
    EXPECT_GE(turns, Records / MaxRecordsPerTurn);
    socket->abort();
    clientThread.join();
}

// Silent connections from one host take at most its share of the classification slots: a
// newcomer from that host closes the one silent longest, a client from another address is still
// served, and the silent ones are closed once their first bytes are overdue.
TEST_F(TcpListenerTest, OneHostsSilentConnectionsTakeOnlyItsShare)
{
    constexpr int Share = 4;
    Harness harness;
    harness.listener->setMaxUnclassifiedConnections(4 * Share);
    harness.listener->setMaxUnclassifiedConnectionsPerAddress(Share);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < Share; ++i) {
        auto& client = silent.emplace_back(std::make_unique<QTcpSocket>());
        client->connectToHost("127.0.0.1", harness.port());
        ASSERT_TRUE(client->waitForConnected(5000));
        // One after the other, so that the first is the one silent longest.
        ASSERT_TRUE(waitUntil([&] { return harness.resolvers() == i + 1; }));
    }
    waitUntil([] { return false; }, SilentHolderBound::DefaultSilenceMillis + 200);

    LogCapture log;
    QTcpSocket oneMore;
    oneMore.connectToHost("127.0.0.1", harness.port());
    ASSERT_TRUE(oneMore.waitForConnected(5000));
    EXPECT_TRUE(
        waitUntil([&] { return silent.front()->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(log.contains("Closed a silent unclassified connection to admit one of 127.0.0.1"));
    EXPECT_EQ(harness.resolvers(), Share);
    oneMore.write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(waitUntil([&] { return harness.http.size() == 1; }));
    for (int i = 1; i < Share; ++i)
        EXPECT_EQ(silent.at(size_t(i))->state(), QAbstractSocket::ConnectedState) << i;

    QTcpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress("127.0.0.2"), 0));
    other.connectToHost("127.0.0.1", harness.port());
    ASSERT_TRUE(other.waitForConnected(5000));
    other.write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(waitUntil([&] { return harness.http.size() == 2; }));

    // Closed after the first-bytes deadline, well before the classification time-out.
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::all_of(silent.cbegin(), silent.cend(), [](const auto& socket) {
                return socket->state() == QAbstractSocket::UnconnectedState;
            });
        },
        TcpSocketProtocolResolver::FirstBytesTimeoutMs + 2000));
    EXPECT_TRUE(waitUntil([&] { return harness.resolvers() == 0; }));
    QTcpSocket again;
    again.connectToHost("127.0.0.1", harness.port());
    ASSERT_TRUE(again.waitForConnected(5000));
    again.write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(waitUntil([&] { return harness.http.size() == 3; }));
}

// Opens a plain connection from the loopback address `source` that says nothing; null when it
// could not be bound or connected.
std::unique_ptr<QTcpSocket> silentFrom(const QString& source, quint16 port)
{
    auto client = std::make_unique<QTcpSocket>();
    if (!client->bind(QHostAddress(source), 0))
        return nullptr;
    client->connectToHost("127.0.0.1", port);
    if (!client->waitForConnected(5000))
        return nullptr;
    return client;
}

int stillConnected(const std::vector<std::unique_ptr<QTcpSocket>>& sockets)
{
    return int(std::count_if(sockets.cbegin(), sockets.cend(),
        [](const auto& socket) { return socket->state() == QAbstractSocket::ConnectedState; }));
}

// Clients behind one address that connect at once (an office behind one NAT address, every
// client after a restart) are all served, far past the share of silent sockets one address may
// hold: they are active.
TEST_F(TcpListenerTest, ACrowdOfTlsClientsBehindOneAddressIsServed)
{
    constexpr int Crowd = 200;
    static_assert(Crowd > TcpListener::DefaultMaxUnclassifiedConnectionsPerAddress);
    Harness harness;
    const QByteArray frame("QLNARDF:\x00\x00\x00\x04ping", 16);
    std::vector<std::unique_ptr<QSslSocket>> clients;
    int closed = 0;
    for (int i = 0; i < Crowd; ++i) {
        QSslSocket* client = clients.emplace_back(std::make_unique<QSslSocket>()).get();
        QObject::connect(
            client, &QSslSocket::encrypted, [client, &frame] { client->write(frame); });
        QObject::connect(client, &QAbstractSocket::disconnected, [&closed] { ++closed; });
        connectEncrypted(client, harness.port());
    }
    EXPECT_TRUE(waitUntil([&] { return harness.dataFrame.size() + closed >= Crowd; }, 60000))
        << harness.dataFrame.size();
    EXPECT_EQ(harness.dataFrame.size(), Crowd);
    EXPECT_EQ(closed, 0);
    RecordProperty("servedOfCrowd", std::to_string(harness.dataFrame.size()));
}

// An address holding many silent sockets, half of them silent from the start and half in the
// middle of a TLS handshake, does not keep a normal client of its own out: the one silent
// longest makes room.
TEST_F(TcpListenerTest, ANormalClientGetsInBesideItsAddresssSilentSockets)
{
    constexpr int SilentPerKind = 300;
    const QByteArray hello = recordedClientHello();
    ASSERT_GT(hello.size(), 64);
    Harness harness;
    LogCapture log;
    const auto madeRoom = [&] {
        return log.count(QtDebugMsg, "Closed a silent unclassified connection to admit one of ");
    };
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    std::vector<std::unique_ptr<QTcpSocket>> midHandshake;
    for (int i = 0; i < SilentPerKind; ++i) {
        auto& plain = silent.emplace_back(std::make_unique<QTcpSocket>());
        plain->connectToHost("127.0.0.1", harness.port());
        auto& whole = midHandshake.emplace_back(std::make_unique<QTcpSocket>());
        whole->connectToHost("127.0.0.1", harness.port());
        whole->write(hello);
        // In steps that the listen backlog holds: every one so far taken, held or closed to
        // make room for a later one.
        if (i % 10 == 9) {
            ASSERT_TRUE(
                waitUntil([&] { return harness.resolvers() + madeRoom() == 2 * (i + 1); }, 10000))
                << harness.resolvers() << " " << madeRoom();
        }
    }
    // Each mid-handshake peer still held has the server's answer and never replies.
    waitUntil([] { return false; }, SilentHolderBound::DefaultSilenceMillis + 200);
    const int heldBefore = harness.resolvers();
    const int closedBefore = madeRoom();

    QElapsedTimer elapsed;
    elapsed.start();
    QSslSocket client;
    connectEncrypted(&client, harness.port());
    ASSERT_TRUE(waitUntil([&] { return client.isEncrypted(); }))
        << client.errorString().toStdString();
    client.write(QByteArray("QLNARDF:\x00\x00\x00\x05login", 17));
    EXPECT_TRUE(waitUntil([&] { return harness.dataFrame.size() == 1; }));
    EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(madeRoom(), closedBefore + 1);
    // The address holds no more silent ones than its share, and those it made room for are
    // closed.
    EXPECT_LE(harness.resolvers(), heldBefore);
    EXPECT_TRUE(waitUntil([&] {
        return stillConnected(silent) + stillConnected(midHandshake)
            == 2 * SilentPerKind - madeRoom();
    }));
    RecordProperty("heldBefore", std::to_string(heldBefore));
    RecordProperty("servedMs", std::to_string(elapsed.elapsed()));
    RecordProperty("silentStillConnected", std::to_string(stillConnected(silent)));
    RecordProperty("midHandshakeStillConnected", std::to_string(stillConnected(midHandshake)));
}

// Silent sockets from sixteen addresses fill every slot; newcomers from other addresses still
// get in, plain and inside TLS, each in the place of a silent one.
TEST_F(TcpListenerTest, AFullTotalMakesRoomForNewcomersFromOtherAddresses)
{
    constexpr int Addresses = 16;
    constexpr int PerAddress = 4;
    constexpr int Total = Addresses * PerAddress;
    Harness harness;
    harness.listener->setMaxUnclassifiedConnections(Total);
    harness.listener->setMaxUnclassifiedConnectionsPerAddress(2 * PerAddress);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int a = 1; a <= Addresses; ++a) {
        for (int i = 0; i < PerAddress; ++i) {
            silent.push_back(silentFrom(QStringLiteral("127.0.0.%1").arg(a), harness.port()));
            ASSERT_NE(silent.back(), nullptr);
        }
        // Taken before the listen backlog fills.
        ASSERT_TRUE(waitUntil([&] { return harness.resolvers() == a * PerAddress; }));
    }
    waitUntil([] { return false; }, SilentHolderBound::DefaultSilenceMillis + 200);

    LogCapture log;
    constexpr int Newcomers = 4;
    std::vector<std::unique_ptr<QTcpSocket>> newcomers;
    // All in before any is classified, so that each needs a place of its own.
    for (int i = 0; i < Newcomers; ++i) {
        newcomers.push_back(silentFrom(QStringLiteral("127.0.1.%1").arg(i + 1), harness.port()));
        ASSERT_NE(newcomers.back(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return stillConnected(silent) == Total - i - 1; }));
    }
    QSslSocket encrypted;
    ASSERT_TRUE(encrypted.bind(QHostAddress("127.0.2.1"), 0));
    connectEncrypted(&encrypted, harness.port());
    ASSERT_TRUE(waitUntil([&] { return encrypted.isEncrypted(); }))
        << encrypted.errorString().toStdString();
    encrypted.write(QByteArray("QLNARDF:\x00\x00\x00\x04ping", 16));
    EXPECT_TRUE(waitUntil([&] { return harness.dataFrame.size() == 1; }));
    for (const auto& newcomer : newcomers)
        newcomer->write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(waitUntil([&] { return harness.http.size() == Newcomers; }));
    EXPECT_FALSE(log.contains("Too many unclassified connections"));
    EXPECT_EQ(log.count(QtDebugMsg, "Closed a silent unclassified connection to admit one of "),
        Newcomers + 1);
    EXPECT_TRUE(waitUntil([&] { return stillConnected(silent) == Total - Newcomers - 1; }));
}

QStringList openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
}

// A process out of descriptors cannot accept: the listener says so once, waits, and takes the
// waiting connections as soon as descriptors are free again, instead of trying at every turn.
TEST_F(TcpListenerTest, OutOfDescriptorsStopsAcceptingAndResumes)
{
    constexpr int Clients = 3;
    Harness harness;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < Clients; ++i) {
        auto& client = clients.emplace_back(std::make_unique<QTcpSocket>());
        client->connectToHost("127.0.0.1", harness.port());
        // In the backlog: the listener's thread has not turned since.
        ASSERT_TRUE(client->waitForConnected(5000));
    }
    rlimit original {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    rlimit lowered = original;
    lowered.rlim_cur = rlim_t(openDescriptors().size() + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> filler;
    for (int descriptor = ::dup(0); descriptor != -1; descriptor = ::dup(0))
        filler.push_back(descriptor);
    ASSERT_EQ(errno, EMFILE);

    LogCapture log;
    const QString line = QStringLiteral("Cannot accept connections (%1); trying again every %2 ms")
                             .arg(QString::fromLocal8Bit(std::strerror(EMFILE)))
                             .arg(TcpListener::AcceptRetryIntervalMs);
    EXPECT_TRUE(waitUntil([&] { return log.criticalCount(line) == 1; }));
    // Some retries later: still the one line, and nothing accepted.
    waitUntil([] { return false; }, 3 * TcpListener::AcceptRetryIntervalMs);
    EXPECT_EQ(log.criticalCount(line), 1);
    EXPECT_EQ(harness.resolvers(), 0);

    for (const int descriptor : filler)
        ::close(descriptor);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &original), 0);
    EXPECT_TRUE(waitUntil(
        [&] { return harness.resolvers() == Clients; }, 3 * TcpListener::AcceptRetryIntervalMs));
    EXPECT_EQ(log.criticalCount(line), 1);
}

} // namespace

namespace {

// CPU time the handshake threads of this process have used, in milliseconds.
qint64 handshakeThreadsCpuMs()
{
    qint64 ticks = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("TlsHandshake"))
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        ticks += fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
    return ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

// A peer that does not read the server's first flight while it sends more: the library waits
// to write, and the thread waits with it instead of trying again at every byte that arrives.
TEST_F(TcpListenerTest, HandshakeWaitingToWriteDoesNotSpinItsThread)
{
    constexpr int WindowMs = 1500;
    // Well below a thread spinning for the whole window.
    constexpr qint64 MaxCpuMs = WindowMs / 5;
    QTemporaryDir dir;
    const QString keyPath = dir.filePath("key.pem");
    const QString certificatePath = dir.filePath("certificate.pem");
    // A first flight far larger than what the kernel buffers for a peer that does not read.
    ASSERT_EQ(makePaddedCertificate(keyPath, certificatePath, QStringLiteral("127.0.0.1"), 60000),
        QString());
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(certificateFile.readAll(), QSsl::Pem);
    const QSslKey key(keyFile.readAll(), QSsl::Ec);
    ASSERT_FALSE(certificate.isNull() || key.isNull());
    TcpListener listener(HostPort("127.0.0.1", 0), certificate, key, nullptr);
    // Accepted sockets take the listening socket's buffer size: the server's side holds little.
    const int smallBuffer = 4096;
    ::setsockopt(
        int(listener.socketDescriptor()), SOL_SOCKET, SO_SNDBUF, &smallBuffer, sizeof smallBuffer);
    const QByteArray hello = recordedClientHello();
    ASSERT_GT(hello.size(), 64);

    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(listener.serverPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(client, hello.constData(), size_t(hello.size()), MSG_NOSIGNAL), hello.size());
    ASSERT_TRUE(waitUntil([&] {
        return listener.findChildren<TcpSocketProtocolResolver*>().isEmpty()
            && listener.unclassifiedConnectionCount() == 1;
    }));
    // Bytes that wait to be read while the server cannot write.
    const QByteArray more(100, '\x17');
    ASSERT_EQ(::send(client, more.constData(), size_t(more.size()), MSG_NOSIGNAL), more.size());
    waitUntil([] { return false; }, 200);

    const qint64 before = handshakeThreadsCpuMs();
    waitUntil([] { return false; }, WindowMs);
    const qint64 used = handshakeThreadsCpuMs() - before;
    EXPECT_LT(used, MaxCpuMs);
    RecordProperty("handshakeThreadsCpuMs", std::to_string(used));
    ::close(client);
}

} // namespace
