#include "qtaux_network/src/TlsSocket.h"
#include "qtaux_network/src/TcpListener.h"
#include "qtaux_network/tests/PaddedCertificate.h"
#include "qtaux_network/tests/RawTlsClient.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/TestNames.h"
#include "test_support/src/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using test_support::waitUntil;

// A listener with the suite's certificate, and the server side of one encrypted binary-protocol
// connection from the test's own TLS client.
class TlsSocketTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto& certificate = test_support::TestCertificate::instance();
        ASSERT_TRUE(certificate.isValid()) << certificate.error.toStdString();
        m_listener = std::make_unique<TcpListener>(
            HostPort("127.0.0.1", 0), certificate.certificate, certificate.key, nullptr);
        QObject::connect(m_listener.get(), &TcpListener::newDataFrameConnection,
            [this](QTcpSocket* socket) { m_server.reset(socket); });
        QSslConfiguration configuration = m_client.sslConfiguration();
        configuration.setCaCertificates({ certificate.certificate });
        m_client.setSslConfiguration(configuration);
        m_client.connectToHostEncrypted("127.0.0.1", m_listener->serverPort());
        ASSERT_TRUE(waitUntil([&] { return m_client.isEncrypted(); }))
            << m_client.errorString().toStdString();
        m_client.write(kFrameStart);
        ASSERT_TRUE(waitUntil([&] { return m_server != nullptr; }));
        ASSERT_NE(qobject_cast<TlsSocket*>(m_server.get()), nullptr);
        ASSERT_TRUE(waitUntil([&] { return m_server->bytesAvailable() == kFrameStart.size(); }));
        ASSERT_EQ(m_server->readAll(), kFrameStart);
    }

    // Reads on the client until it is disconnected or `size` bytes arrived.
    QByteArray clientReads(qsizetype size)
    {
        QByteArray received;
        waitUntil(
            [&] {
                received += m_client.readAll();
                return received.size() >= size
                    || m_client.state() == QAbstractSocket::UnconnectedState;
            },
            20000);
        return received + m_client.readAll();
    }

    static inline const QByteArray kFrameStart = QByteArrayLiteral("QLNARDF:");
    std::unique_ptr<TcpListener> m_listener;
    QSslSocket m_client;
    std::unique_ptr<QTcpSocket> m_server;
};

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}

TEST_F(TlsSocketTest, AGracefulCloseDeliversEverythingQueuedAndThenTheCloseNotice)
{
    const QByteArray payload = pattern(4 * 1024 * 1024);
    m_server->write(payload);
    EXPECT_EQ(m_server->bytesToWrite(), payload.size());
    m_server->disconnectFromHost();
    EXPECT_EQ(m_server->state(), QAbstractSocket::ClosingState);
    EXPECT_EQ(clientReads(payload.size()), payload);
    EXPECT_TRUE(waitUntil([&] { return m_server->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(m_server->bytesToWrite(), 0);
    // The close notice, not a reset, ends the session.
    EXPECT_TRUE(waitUntil([&] { return m_client.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(m_client.error(), QAbstractSocket::RemoteHostClosedError);
}

TEST_F(TlsSocketTest, AbortDropsWhatIsQueuedAtOnce)
{
    const QByteArray payload = pattern(4 * 1024 * 1024);
    m_server->write(payload);
    m_server->abort();
    EXPECT_EQ(m_server->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(m_server->bytesToWrite(), 0);
    EXPECT_LT(clientReads(payload.size()).size(), payload.size());
    EXPECT_EQ(m_client.state(), QAbstractSocket::UnconnectedState);
}

TEST_F(TlsSocketTest, AReadLimitLeavesTheRestWithThePeerUntilReadAndLiftingItReadsOn)
{
    constexpr qint64 Limit = 1000;
    // One decrypted record beyond the limit at most: the library hands out whole records.
    constexpr qint64 MaxHeld = Limit + 16384;
    m_server->setReadBufferSize(Limit);
    const QByteArray payload = pattern(1024 * 1024);
    m_client.write(payload);
    ASSERT_TRUE(waitUntil([&] { return m_server->bytesAvailable() >= Limit; }));
    QByteArray received;
    while (received.size() < payload.size()) {
        ASSERT_TRUE(waitUntil([&] { return m_server->bytesAvailable() > 0; }));
        EXPECT_LE(m_server->bytesAvailable(), MaxHeld);
        received += m_server->read(Limit);
    }
    EXPECT_EQ(received, payload);

    m_server->setReadBufferSize(0);
    m_client.write(payload);
    received.clear();
    waitUntil([&] {
        received += m_server->readAll();
        return received.size() >= payload.size();
    });
    EXPECT_EQ(received, payload);
}

TEST_F(TlsSocketTest, LinesAndBytesReadAsFromAnySocketAndSurviveThePeersClose)
{
    m_client.write("first line\nsecond");
    m_client.flush();
    ASSERT_TRUE(waitUntil([&] { return m_server->canReadLine(); }));
    EXPECT_EQ(m_server->readLine(), "first line\n");
    EXPECT_FALSE(m_server->canReadLine());
    m_client.disconnectFromHost();
    EXPECT_TRUE(waitUntil([&] { return m_server->state() == QAbstractSocket::UnconnectedState; }));
    // What came before the close is still there to read.
    EXPECT_EQ(m_server->readAll(), "second");
}

// One more connection to the fixture's listener from a blocking client on a thread of its own:
// what the client does once its connection is the server's, run with the server's socket.
struct PeerCase
{
    const char* name;
    int maxVersion; // 0: the newest
    int keyUpdates; // asked for before the ping; -1: a renegotiation hello instead
    bool isClosed; // whether the server ends the connection
};

class TlsSocketPeerTest : public TlsSocketTest, public testing::WithParamInterface<PeerCase>
{
};

// A renegotiation costs the server a handshake and key updates a key derivation each: a peer
// repeating them would keep the thread for itself. The first hello and the update past the
// bound close the connection; a peer within it goes on, and another connection is served
// throughout.
TEST_P(TlsSocketPeerTest, RenegotiationAndKeyUpdateFloodsCloseTheirConnectionOnly)
{
    const PeerCase& row = GetParam();
    QObject::disconnect(m_listener.get(), &TcpListener::newDataFrameConnection, nullptr, nullptr);
    std::unique_ptr<QTcpSocket> peer;
    QObject::connect(m_listener.get(), &TcpListener::newDataFrameConnection,
        [&](QTcpSocket* socket) { peer.reset(socket); });
    std::atomic<bool> handedOver = false;
    std::atomic<bool> asked = false;
    std::atomic<bool> pinged = false;
    std::atomic<bool> done = false;
    bool isAsked = false;
    bool isEnded = false;
    QByteArray pong;
    std::thread client([&] {
        RawTlsClient raw(row.maxVersion);
        if (raw.connect(m_listener->serverPort()) && raw.write(kFrameStart)) {
            for (int i = 0; i < 20000 && !handedOver.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            isAsked = row.keyUpdates < 0;
            if (isAsked)
                isAsked = raw.sendRenegotiationHello();
            for (int i = 0; i < row.keyUpdates; ++i)
                isAsked = raw.requestKeyUpdate();
            asked = true;
            if (row.isClosed) {
                isEnded = raw.waitForEnd();
            } else if (raw.write("ping")) {
                pinged = true;
                pong = raw.readToEnd();
            }
        }
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return peer != nullptr || done.load(); }));
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return peer->bytesAvailable() == kFrameStart.size(); }));
    peer->readAll();
    handedOver = true;
    ASSERT_TRUE(waitUntil([&] { return asked.load(); }));
    if (row.isClosed) {
        EXPECT_TRUE(waitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    } else {
        ASSERT_TRUE(waitUntil([&] { return peer->bytesAvailable() == 4 || done.load(); }));
        EXPECT_EQ(peer->readAll(), "ping");
        peer->write("pong");
        peer->disconnectFromHost();
    }
    // The fixture's own connection never noticed.
    m_client.write("other");
    EXPECT_TRUE(waitUntil([&] { return m_server->bytesAvailable() == 5; }));
    EXPECT_EQ(m_server->readAll(), "other");
    EXPECT_TRUE(waitUntil([&] { return done.load(); }, 30000));
    client.join();
    EXPECT_TRUE(isAsked);
    if (row.isClosed) {
        EXPECT_TRUE(isEnded);
    } else {
        EXPECT_EQ(pong, "pong");
    }
}

const PeerCase peerCases[] = {
    { "tls12_renegotiation", TLS1_2_VERSION, -1, true },
    { "key_updates_within_the_bound", 0, 16, false },
    { "key_updates_past_the_bound", 0, 200, true },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, TlsSocketPeerTest, testing::ValuesIn(peerCases), test_support::CaseName());

struct HandshakeCase
{
    const char* name;
    QStringList arguments;
    const char* expected; // a line of the client's report, or null when refused
};

class TlsSocketHandshakeTest : public testing::TestWithParam<HandshakeCase>
{
};

// The protocol versions, the cipher choice and the certificate request as another TLS stack sees
// them.
TEST_P(TlsSocketHandshakeTest, NegotiatesAsTheServerAlwaysHas)
{
    const HandshakeCase& row = GetParam();
    const auto& certificate = test_support::TestCertificate::instance();
    ASSERT_TRUE(certificate.isValid());
    TcpListener listener(
        HostPort("127.0.0.1", 0), certificate.certificate, certificate.key, nullptr);
    QProcess client;
    client.start("openssl",
        QStringList { "s_client", "-connect",
            QStringLiteral("127.0.0.1:%1").arg(listener.serverPort()), "-CAfile",
            certificate.certificatePath }
            + row.arguments);
    ASSERT_TRUE(client.waitForStarted());
    client.closeWriteChannel();
    ASSERT_TRUE(waitUntil([&] { return client.state() == QProcess::NotRunning; }, 20000));
    const QString report = QString::fromLatin1(client.readAll());
    if (row.expected) {
        EXPECT_TRUE(report.contains(QLatin1String(row.expected))) << report.toStdString();
        EXPECT_TRUE(report.contains(QLatin1String("Verify return code: 0 (ok)")));
        // No certificate is asked of the client.
        EXPECT_TRUE(report.contains(QLatin1String("No client certificate CA names sent")));
        EXPECT_FALSE(report.contains(QLatin1String("Requested Signature Algorithms")));
        EXPECT_FALSE(report.contains(QLatin1String("SHA1")));
        EXPECT_FALSE(report.contains(QLatin1String("SHA224")));
    } else {
        EXPECT_TRUE(report.contains(QLatin1String("Cipher is (NONE)"))) << report.toStdString();
    }
}

const HandshakeCase handshakeCases[] = {
    { "tls_1_3", { "-tls1_3" }, "New, TLSv1.3, Cipher is TLS_AES_256_GCM_SHA384" },
    { "tls_1_2", { "-tls1_2" }, "New, TLSv1.2, Cipher is ECDHE-RSA-AES256-GCM-SHA384" },
    { "server_preference", { "-tls1_2", "-cipher", "AES128-SHA:ECDHE-RSA-AES128-GCM-SHA256" },
        "New, TLSv1.2, Cipher is ECDHE-RSA-AES128-GCM-SHA256" },
    { "tls_1_2_chacha20", { "-tls1_2", "-cipher", "ECDHE-RSA-CHACHA20-POLY1305" },
        "New, TLSv1.2, Cipher is ECDHE-RSA-CHACHA20-POLY1305" },
    { "tls_1_2_signs_with_sha256", { "-tls1_2", "-sigalgs", "RSA+SHA224:RSA+SHA1:RSA+SHA256" },
        "Peer signing digest: SHA256" },
    { "tls_1_1_refused", { "-tls1_1" }, nullptr },
    { "dhe_only_refused", { "-tls1_2", "-cipher", "DHE-RSA-AES128-GCM-SHA256" }, nullptr },
    { "static_rsa_refused", { "-tls1_2", "-cipher", "AES128-GCM-SHA256:AES256-SHA256" }, nullptr },
    { "cbc_refused", { "-tls1_2", "-cipher", "ECDHE-RSA-AES128-SHA:ECDHE-RSA-AES256-SHA384" },
        nullptr },
    { "sha224_signature_refused", { "-tls1_2", "-sigalgs", "RSA+SHA224" }, nullptr },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, TlsSocketHandshakeTest, testing::ValuesIn(handshakeCases), test_support::CaseName());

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

// The report of one openssl client run against the port, with the given arguments.
QString runClient(quint16 port, const QStringList& arguments)
{
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start("openssl",
        QStringList { "s_client", "-connect", QStringLiteral("127.0.0.1:%1").arg(port) }
            + arguments);
    if (!client.waitForStarted())
        return QString();
    client.closeWriteChannel();
    test_support::waitUntil([&] { return client.state() == QProcess::NotRunning; }, 20000);
    return QString::fromLatin1(client.readAll());
}

// A client offering a large certificate chain (or a crafted one) is never asked for it: nothing
// of it is verified, and nothing of it stays in the session cache, however many such handshakes
// there are.
TEST(TlsSocketCertificateTest, OfferedClientChainIsNeitherAskedForNorKept)
{
    constexpr int Handshakes = 60;
    // Without the request each session is a few hundred bytes; a kept chain of this size costs
    // some hundreds of KiB per session.
    constexpr qint64 MaxResidentGrowthKiB = 6 * 1024;
    const auto& certificate = test_support::TestCertificate::instance();
    ASSERT_TRUE(certificate.isValid());
    QTemporaryDir dir;
    const QString keyPath = dir.filePath("client-key.pem");
    const QString certificatePath = dir.filePath("client.pem");
    ASSERT_EQ(makePaddedCertificate(keyPath, certificatePath, QStringLiteral("client"), 30000),
        QString());
    QFile single(certificatePath);
    ASSERT_TRUE(single.open(QIODevice::ReadOnly));
    const QByteArray one = single.readAll();
    const QString chainPath = dir.filePath("chain.pem");
    QFile chain(chainPath);
    ASSERT_TRUE(chain.open(QIODevice::WriteOnly));
    chain.write(one + one);
    chain.close();

    TcpListener listener(
        HostPort("127.0.0.1", 0), certificate.certificate, certificate.key, nullptr);
    const QStringList offer { "-tls1_2", "-cert", certificatePath, "-key", keyPath, "-cert_chain",
        chainPath };
    // The first handshake makes what every later one shares.
    const QString first = runClient(listener.serverPort(), offer);
    ASSERT_TRUE(first.contains("New, TLSv1.2, Cipher is ECDHE-RSA-AES256-GCM-SHA384"))
        << first.toStdString();
    EXPECT_FALSE(first.contains("Requested Signature Algorithms"));
    const qint64 before = residentKiB();
    int refused = 0;
    for (int i = 0; i < Handshakes; ++i) {
        if (!runClient(listener.serverPort(), offer).contains("New, TLSv1.2"))
            ++refused;
    }
    const qint64 growth = residentKiB() - before;
    EXPECT_EQ(refused, 0);
    EXPECT_LT(growth, MaxResidentGrowthKiB);
    RecordProperty("residentGrowthKiB", std::to_string(growth));
}

} // namespace
