#include "server/tcp_connection/tests/TcpTransportFixture.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionRequest.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "client_server_protocol/src/user_registration/IsUserNameAvailableRequest.h"
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsRequest.h"
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"
#include "serialization/src/DataFrame.h"
#include "server/tcp_connection/src/impl/TcpFrameReader.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace client_server_protocol;
using tcp_connection_impl::TcpFrameReader;
using tcp_connection_impl::TcpSocketWorker;

namespace tcp_connection_test {

namespace {

constexpr int kLimit = TcpSocketWorker::MaxDataFrameSizeBeforeLogin;
constexpr short kCompressionMark
    = short(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);

// Three UTF-8 bytes for each UTF-16 unit: the widest text a length bound in units allows.
QString widest(int units) { return QString(units, QChar(0x20AC)); }

HandshakeRequest largestHandshake(quint16 port)
{
    QList<short> everyType;
    for (int value = std::numeric_limits<short>::min(); value <= std::numeric_limits<short>::max();
         ++value) {
        everyType.append(short(value));
    }
    return HandshakeRequest(1, 21, HostPort(widest(253), port), FlatSet<short>(everyType));
}

QByteArray headerAnnouncing(qint32 length)
{
    QByteArray header = DataFrame::DataFrameSignature + QByteArray(8, '\0');
    qToLittleEndian<qint32>(length, header.data() + 8);
    return header;
}

// A request of about 1 MiB: more than the limit before login, well within the one after it.
ServerErrorEvent largeMessage() { return ServerErrorEvent(QString(1 << 20, QLatin1Char('L'))); }

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

bool isLargeMessage(const QSharedPointer<NetworkMessage>& message)
{
    const auto* event = dynamic_cast<const ServerErrorEvent*>(message.get());
    return event && event->explanation().size() == (1 << 20);
}

} // namespace

class TcpSocketWorkerBeforeLoginTest : public TcpTransportFixture
{
protected:
    void TearDown() override
    {
        TcpTransportFixture::TearDown();
        TcpSocketWorker::setPreLoginReceiveBudget(0);
        EXPECT_EQ(TcpSocketWorker::preLoginHeldBytes(), 0);
    }

    bool largeMessageArrived() const
    {
        for (const Received& received : m_received) {
            if (isLargeMessage(received.message)) {
                return true;
            }
        }
        return false;
    }

    // Answers the client's login as the login handler does: the answer first, the binding of
    // the session in the same pass.
    void answerLoginsAndBindSessions()
    {
        QObject::connect(m_pool, &TcpConnectionPool::networkMessage, m_pool,
            [](const NetworkMessage& message, TcpConnection* connection) {
                if (message.type() == NetworkMessageType::LoginRequest) {
                    connection->sendToClient(LoginResponse(
                        1, LoginResponseStatus::Success, QByteArray(32, 's'), 7, false));
                    connection->setUserSessionId(QByteArray(32, 's'));
                }
            });
    }
};

TEST_F(TcpSocketWorkerBeforeLoginTest, SessionFreeRequestsAtTheirFieldBoundsFitTheLimit)
{
    // The fields at the bounds the limit was derived from; every request that is served
    // without a session must fit, plain and compressed.
    const QString name = widest(128);
    const QString password = widest(128);
    const QString email = widest(253);
    const QString code = QString(16, QLatin1Char('F'));
    const HandshakeRequest handshake = largestHandshake(m_port);
    const TcpPingRequest ping(1, std::numeric_limits<qint64>::max(), 32767);
    const LoginRequest login(1, name, password, ClientType::Android, widest(4096), true);
    const InitConnectionRequest init(1, QByteArray(32, 's'));
    const IsUserNameAvailableRequest available(1, name);
    const UserSelfRegistrationRequirementsRequest requirements(1);
    const UserSelfRegistrationRequest registration(1, name, password, email, code);
    const SendEmailAddressVerificationCodeRequest sendCode(1, name, email);
    const CheckEmailAddressVerificationCodeRequest checkCode(1, name, email, code);
    const QList<const NetworkMessage*> sessionFree = { &handshake, &ping, &login, &init, &available,
        &requirements, &registration, &sendCode, &checkCode };
    qsizetype largest = 0;
    for (const NetworkMessage* message : sessionFree) {
        SCOPED_TRACE(message->type().name().toStdString());
        for (const bool compress : { false, true }) {
            const qsizetype size = message->toByteArray(compress).size();
            EXPECT_LE(size, kLimit);
            largest = qMax(largest, size);
        }
    }
    // The bound is the handshake's, not a guess far above it.
    EXPECT_GT(largest, kLimit - 4096);

    // And the largest of them goes through a real connection before login.
    auto client = connectClient();
    ASSERT_NE(connectionOf(client.get()), nullptr);
    const int before = int(m_received.size());
    client->send(handshake);
    ASSERT_TRUE(waitForReceivedCount(before + 1, 20000));
    const auto* received = dynamic_cast<const HandshakeRequest*>(m_received.last().message.get());
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->isCompressionSupportedByClient());
    EXPECT_TRUE(client->isConnected());
}

TEST_F(TcpSocketWorkerBeforeLoginTest, HeaderAnnouncingMoreThanTheLimitBeforeLoginCloses)
{
    struct Case
    {
        const char* name;
        qint32 announced;
        // In the same write, before its answer could exist; the answer the login then gets.
        bool behindLoginRequest;
        LoginResponseStatus answer;
        bool closes;
    };
    const LoginResponseStatus none = LoginResponseStatus::Success;
    const Case cases[] = {
        { "at the limit", kLimit, false, none, false },
        { "one byte more", kLimit + 1, false, none, true },
        { "the largest frame after login", TcpSocketWorker::MaxDataFrameSize, false, none, true },
        { "past every frame", std::numeric_limits<qint32>::max(), false, none, true },
        // What follows a login waits for its answer, and is read under the limit it brings.
        { "right behind a refused login", kLimit + 1, true,
            LoginResponseStatus::InvalidPasswordError, true },
        { "right behind a successful login", kLimit + 1, true, LoginResponseStatus::Success,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LogCapture log;
        auto client = connectClient();
        TcpConnection* connection = connectionOf(client.get());
        ASSERT_NE(connection, nullptr);
        const int before = int(m_received.size());
        QByteArray bytes;
        if (c.behindLoginRequest) {
            bytes = TestProtocolClient::frame(LoginRequest(5, QStringLiteral("user"),
                QStringLiteral("password"), ClientType::Android, QString(), true));
        }
        // A body that decodes into no message: the frame is skipped, the connection stays.
        const QByteArray frame
            = DataFrame(QByteArray(c.closes ? 0 : c.announced, 'b')).toByteArray();
        // The header alone: a refusal must not wait for a body.
        client->sendRaw(bytes + (c.closes ? headerAnnouncing(c.announced) : frame.left(16)));
        const int login = c.behindLoginRequest ? 1 : 0;
        if (c.behindLoginRequest) {
            ASSERT_TRUE(waitForReceivedCount(before + 1));
            EXPECT_EQ(log.criticalCount(QStringLiteral("was announced before login")), 0);
            const bool isSuccess = c.answer == LoginResponseStatus::Success;
            connection->sendToClientWithDeletion(new LoginResponse(5, c.answer,
                isSuccess ? QByteArray(32, 's') : QByteArray(), isSuccess ? 7 : -1, false));
        }
        if (c.closes) {
            EXPECT_TRUE(client->waitForDisconnected(10000));
            EXPECT_EQ(log.criticalCount(QStringLiteral("was announced before login")), 1);
            // What came before the header in the same read was still delivered.
            EXPECT_TRUE(waitForReceivedCount(before + login));
        } else {
            client->sendRaw(frame.mid(16));
            ASSERT_TRUE(test_support::waitUntil(
                [&] {
                    return log.criticalCount(QStringLiteral("Cannot create NetworkMessage")) == 1;
                },
                10000));
            client->send(TcpPingRequest(9, 0, 0));
            EXPECT_TRUE(waitForReceivedCount(before + login + 1));
            EXPECT_TRUE(client->isConnected());
        }
    }
}

TEST_F(TcpSocketWorkerBeforeLoginTest, OnlyTheAnswerOrBindingOfASessionLiftsTheLimit)
{
    struct Case
    {
        const char* name;
        // Sent to the connection from the main thread; null binds a session without an answer.
        std::function<NetworkMessage*()> answer;
        bool lifts;
    };
    const Case cases[] = {
        { "successful login",
            [] {
                return new LoginResponse(
                    1, LoginResponseStatus::Success, QByteArray(32, 's'), 7, false);
            },
            true },
        { "refused login",
            [] {
                return new LoginResponse(
                    1, LoginResponseStatus::InvalidPasswordError, QByteArray(), -1, false);
            },
            false },
        { "connection init of a live session",
            [] { return new InitConnectionResponse(1, InitConnectionResponse::StatusIsLoggedIn); },
            true },
        { "connection init that asks for a login",
            [] {
                return new InitConnectionResponse(1, InitConnectionResponse::StatusLoginRequired);
            },
            false },
        { "session bound without an answer", nullptr, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = connectClient();
        TcpConnection* connection = connectionOf(client.get());
        ASSERT_NE(connection, nullptr);
        if (c.answer) {
            // Only the answer: the session is bound after the client may already have read it.
            connection->sendToClientWithDeletion(c.answer());
        } else {
            connection->setUserSessionId(QByteArray(32, 'b'));
            connection->sendToClient(ServerErrorEvent(QStringLiteral("bound")));
        }
        ASSERT_TRUE(client->waitForMessageCount(1));
        // At once on the answer, as an eager client would.
        client->send(largeMessage());
        if (c.lifts) {
            EXPECT_TRUE(test_support::waitUntil([&] { return largeMessageArrived(); }, 20000));
            EXPECT_TRUE(client->isConnected());
        } else {
            EXPECT_TRUE(client->waitForDisconnected(10000));
            EXPECT_FALSE(largeMessageArrived());
        }
        m_received.clear();
    }
}

TEST_F(TcpSocketWorkerBeforeLoginTest, BytesWithoutAFrameCloseTheConnectionAndAreNotKept)
{
    auto client = connectClient();
    ASSERT_NE(connectionOf(client.get()), nullptr);
    test_support::LogCapture log;
    const qint64 startKiB = residentKiB();
    ASSERT_GT(startKiB, 0);
    qint64 peakKiB = startKiB;

    // 64 MiB of noise, handed to the client's socket a little at a time so that this process's
    // memory shows the server's side.
    const QByteArray chunk(256 * 1024, 'n');
    qint64 sent = 0;
    while (sent < (qint64(64) << 20) && !client->wasDisconnected()) {
        client->sendRaw(chunk);
        sent += chunk.size();
        test_support::waitUntil(
            [&] {
                return client->wasDisconnected()
                    || client->socket()->bytesToWrite() + client->socket()->encryptedBytesToWrite()
                    < 4 * chunk.size();
            },
            20000);
        peakKiB = qMax(peakKiB, residentKiB());
    }
    EXPECT_TRUE(client->waitForDisconnected(20000));
    EXPECT_EQ(log.criticalCount(QStringLiteral("holds no frame in")), 1);
    EXPECT_LE(sent, (qint64(64) << 20) - chunk.size()) << "the stream was taken to its end";
    EXPECT_TRUE(test_support::waitUntil([&] { return m_pool->connectionCount() == 0; }, 10000));
    // Generous: the server holds a few bytes of noise; the client's pieces and the TLS
    // buffers of both ends make the rest.
    EXPECT_LT(peakKiB - startKiB, 32 * 1024);
    RecordProperty("residentGrowthKiB", int(peakKiB - startKiB));
    RecordProperty("sentBytes", int(sent));
}

TEST_F(TcpSocketWorkerBeforeLoginTest, UnfinishedFramesOfManyConnectionsStayWithinTheBudget)
{
    // Small enough that a few connections reach it: the accounting is the same at any size.
    constexpr qint64 kBudget = 1 << 20;
    TcpSocketWorker::setPreLoginReceiveBudget(kBudget);
    answerLoginsAndBindSessions();
    test_support::LogCapture log;

    constexpr int kHolders = 24;
    const QByteArray frame = TestProtocolClient::frame(largestHandshake(m_port));
    ASSERT_LE(frame.size(), kLimit + TcpFrameReader::HeaderSize);
    std::vector<std::unique_ptr<TestProtocolClient>> holders;
    qint64 maxHeld = 0;
    for (int i = 0; i < kHolders; ++i) {
        holders.push_back(connectClient());
        // Everything but the last byte: each holds the largest frame it may send, unfinished.
        holders.back()->sendRaw(frame.left(frame.size() - 1));
        maxHeld = qMax(maxHeld, TcpSocketWorker::preLoginHeldBytes());
    }
    const int fitting = int(kBudget / (frame.size() - 1));
    const auto closedCount = [&] {
        int closed = 0;
        for (const auto& holder : holders) {
            closed += holder->wasDisconnected() ? 1 : 0;
        }
        return closed;
    };
    EXPECT_TRUE(test_support::waitUntil(
        [&] {
            maxHeld = qMax(maxHeld, TcpSocketWorker::preLoginHeldBytes());
            return closedCount() >= kHolders - fitting
                && TcpSocketWorker::preLoginHeldBytes()
                >= (kHolders - closedCount()) * (frame.size() - 1);
        },
        30000))
        << closedCount() << " closed, " << TcpSocketWorker::preLoginHeldBytes() << " bytes held";
    EXPECT_LE(maxHeld, kBudget);
    EXPECT_LE(TcpSocketWorker::preLoginHeldBytes(), kBudget);
    EXPECT_GE(log.count(QtWarningMsg, QStringLiteral("fill their budget")), kHolders - fitting);

    // A normal client, its frames each in one piece, still logs in and is then served a large
    // request while the budget stays full.
    auto normal = connectClient();
    const HandshakeRequest handshake(1, 21, HostPort(QStringLiteral("127.0.0.1"), m_port),
        FlatSet<short> { 1, 3, 7, kCompressionMark });
    const LoginRequest login(2, QStringLiteral("user"), QStringLiteral("password"),
        ClientType::Android, QString(), true);
    normal->sendInOneWrite({ &handshake, &login });
    const auto answer = normal->waitFor<LoginResponse>(NetworkMessageType::LoginResponse, 10000);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status(), LoginResponseStatus::Success);
    normal->send(largeMessage());
    EXPECT_TRUE(test_support::waitUntil([&] { return largeMessageArrived(); }, 20000));
    EXPECT_TRUE(normal->isConnected());

    // The held bytes go with their connections.
    holders.clear();
    EXPECT_TRUE(
        test_support::waitUntil([&] { return TcpSocketWorker::preLoginHeldBytes() == 0; }, 20000));
}

TEST_F(TcpSocketWorkerBeforeLoginTest, AnswersPilingUpBeforeLoginPastTheirSmallBoundClose)
{
    // The server's own bound: answers before login are small, so it is small, and thousands of
    // silent peers without a session cannot make the server hold gigabytes for them.
    auto silent = connectClient();
    TcpConnection* silentConnection = connectionOf(silent.get());
    auto reading = connectClient();
    TcpConnection* readingConnection = connectionOf(reading.get());
    ASSERT_TRUE(silentConnection && readingConnection);
    silent->setReadingPaused(true);
    test_support::LogCapture log;

    // Answers of 16 KiB, as many as the system's socket buffers and the bound take and more.
    // The server's side of the connection is what must go: a client that does not read cannot
    // see a close that waits behind the bytes it has not read.
    const QPointer<TcpConnection> silentServerSide(silentConnection);
    const ServerErrorEvent answer(QString(16 << 10, QLatin1Char('r')));
    for (int i = 0; i < 2000 && silentServerSide; ++i) {
        silentServerSide->sendToClient(answer);
        if (i % 100 == 0) {
            QCoreApplication::processEvents();
        }
    }
    EXPECT_TRUE(test_support::waitUntil([&] { return silentServerSide.isNull(); }, 20000));
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("does not read its answers")), 1);
    // What the server held for it when it went, beyond what the system's buffers took.
    qint64 heldAtClose = -1;
    static const QRegularExpression held(QStringLiteral("answers; (\\d+) bytes wait for it"));
    for (const QString& text : log.texts(QtWarningMsg)) {
        if (const QRegularExpressionMatch match = held.match(text); match.hasMatch()) {
            heldAtClose = match.captured(1).toLongLong();
        }
    }
    EXPECT_GE(heldAtClose, 0);
    EXPECT_LE(heldAtClose, 64 << 10);
    // Once it reads again, it finds the end behind what it was sent.
    silent->setReadingPaused(false);
    EXPECT_TRUE(silent->waitForDisconnected(20000));

    // A client that reads what it is sent stays, however much it is sent in all.
    for (int i = 0; i < 200; ++i) {
        readingConnection->sendToClient(ServerErrorEvent(QString(1 << 10, QLatin1Char('r'))));
        ASSERT_TRUE(reading->waitForMessageCount(i + 1));
    }
    EXPECT_TRUE(reading->isConnected());
}

} // namespace tcp_connection_test
