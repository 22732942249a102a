// How logins are let in, through the real processor of a real server: one at a time per
// connection and in order, all answered past the bound of the password pool, held when a name
// keeps failing, and a connection that piles up logins is closed; an address that others
// mistyped from holds the answers of failures only, and a login that fails on a later turn is
// answered and gives its place back.

#include "network_message_processor/handshake_login/src/impl/login/LoginAdmission.h"
#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "engine/src/Engine.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/PasswordWorkPool.h"
#include "foundation/misc/src/DataLayerException.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginGate.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "serialization/src/ArgList.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QElapsedTimer>
#include <QHostAddress>

#include <algorithm>
#include <memory>
#include <vector>

namespace handshake_login_test {
namespace {

using namespace client_server_protocol;
using network_message_processor_impl::LoginAdmission;
using network_message_processor_impl::LoginThrottle;

// Guessers and the user come from loopback addresses of their own; guessers from a few, as
// no more than a bound of attempts at one name may wait from one address.
QHostAddress guessAddress(int i)
{
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i % 4));
}
const QHostAddress kUserAddress(QStringLiteral("127.0.0.3"));
// The gateway of an office, shared by its users.
const QHostAddress kOfficeAddress(QStringLiteral("127.0.0.4"));

class LoginAdmissionTest : public LoginServerFixture
{
protected:
    LoginRequest loginRequest(const QString& userName, const QString& password)
    {
        return LoginRequest(
            nextRequestId(), userName, password, ClientType::Windows, QString(), true);
    }

    /// Clients connected from the address and past their handshakes.
    std::vector<std::unique_ptr<TestProtocolClient>> connectFrom(
        const QHostAddress& address, int count)
    {
        std::vector<std::unique_ptr<TestProtocolClient>> clients;
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<TestProtocolClient>());
            clients.back()->startConnectFrom(address, m_port);
        }
        EXPECT_TRUE(test_support::waitUntil(
            [&] {
                return std::all_of(clients.begin(), clients.end(),
                    [](const auto& client) { return client->socket()->isEncrypted(); });
            },
            30000));
        for (auto& client : clients) {
            EXPECT_FALSE(handshake(*client).isNull());
            client->clearMessages();
        }
        return clients;
    }

    /// Counts `failures` failed logins of as many names from the address, as the admission's
    /// clock has it now.
    void recordFailuresFrom(const QHostAddress& address, int failures)
    {
        LoginThrottle& throttle = LoginAdmission::instance(server())->throttle();
        for (int i = 0; i < failures; ++i) {
            throttle.recordFailure(QStringLiteral("typist-%1").arg(i), address, 0);
        }
    }

    /// The login responses the client got, in arrival order.
    static QList<QSharedPointer<LoginResponse>> loginResponses(const Client& client)
    {
        return loginResponsesOf(*client.client);
    }
    static QList<QSharedPointer<LoginResponse>> loginResponsesOf(const TestProtocolClient& client)
    {
        QList<QSharedPointer<LoginResponse>> responses;
        for (const auto& message : client.messages()) {
            if (message->type() == NetworkMessageType::LoginResponse) {
                responses.append(message.dynamicCast<LoginResponse>());
            }
        }
        return responses;
    }
};

TEST_F(LoginAdmissionTest, PipelinedLoginsOnOneConnectionAreAnsweredInOrder)
{
    addUserWithPassword(QStringLiteral("amy"), QStringLiteral("pw-amy"));
    const Client client = connectAndHandshake();
    ASSERT_FALSE(client.connection.isNull());
    client.client->clearMessages();
    // The unknown name is answered without a check: let in beside the first, it would overtake
    // it.
    const LoginRequest wrong = loginRequest(QStringLiteral("amy"), QStringLiteral("00"));
    const LoginRequest unknown = loginRequest(QStringLiteral("nobody"), QStringLiteral("x"));
    const LoginRequest right = loginRequest(QStringLiteral("amy"), QStringLiteral("pw-amy"));
    client.client->sendInOneWrite({ &wrong, &unknown, &right });
    ASSERT_TRUE(test_support::waitUntil([&] { return loginResponses(client).size() == 3; }));
    const auto responses = loginResponses(client);
    EXPECT_EQ(responses[0]->requestId(), wrong.requestId());
    EXPECT_EQ(responses[0]->status(), LoginResponseStatus::InvalidPasswordError);
    EXPECT_EQ(responses[1]->requestId(), unknown.requestId());
    EXPECT_EQ(responses[1]->status(), LoginResponseStatus::NoSuchUserError);
    EXPECT_EQ(responses[2]->requestId(), right.requestId());
    EXPECT_EQ(responses[2]->status(), LoginResponseStatus::Success);
    EXPECT_EQ(client.connection->userSessionId(), responses[2]->userSessionId());
}

TEST_F(LoginAdmissionTest, LoginsPastThePoolsBoundWaitTheirTurnAndAreAllAnswered)
{
    // Each connection's one login in flight, each for a name of its own (the attempts at one
    // name go a few at a time); together three times what the pool's threads take.
    const int count = 3 * PasswordWorkPool::kMaxQueuedJobs;
    for (int i = 0; i < count; ++i) {
        addUserWithPassword(QStringLiteral("bea%1").arg(i), QStringLiteral("pw-bea"));
    }
    std::vector<Client> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(connectAndHandshake());
        ASSERT_FALSE(clients.back().connection.isNull());
        clients.back().client->clearMessages();
    }
    // Few enough wrong ones that the address is not held.
    const auto isWrong = [](int i) { return i % 4 == 0; };
    static_assert(3 * PasswordWorkPool::kMaxQueuedJobs / 4 + 1
        < LoginThrottle::kFailuresBeforeDelayPerAddress);
    for (int i = 0; i < count; ++i) {
        clients[i].client->send(loginRequest(QStringLiteral("bea%1").arg(i),
            isWrong(i) ? QStringLiteral("wrong") : QStringLiteral("pw-bea")));
    }
    PasswordWorkPool* pool = engine()->passwordWorkPool();
    int mostWaiting = 0;
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            mostWaiting = std::max(mostWaiting, pool->waitingJobCount());
            EXPECT_LE(pool->queuedJobCount(), PasswordWorkPool::kMaxQueuedJobs);
            return std::all_of(clients.begin(), clients.end(),
                [](const Client& client) { return loginResponses(client).size() == 1; });
        },
        60000));
    EXPECT_GT(mostWaiting, 0) << "the pool's bound was never reached";
    for (int i = 0; i < count; ++i) {
        const auto response = loginResponses(clients[i]).first();
        EXPECT_EQ(response->status(),
            isWrong(i) ? LoginResponseStatus::InvalidPasswordError : LoginResponseStatus::Success)
            << i;
    }
    EXPECT_EQ(pool->waitingJobCount(), 0);
}

TEST_F(LoginAdmissionTest, LoginsPiledUpOnOneConnectionWaitTheirTurnAndAreAllAnswered)
{
    addUserWithPassword(QStringLiteral("cy"), QStringLiteral("pw-cy"));
    const Client piling = connectAndHandshake();
    ASSERT_FALSE(piling.connection.isNull());
    piling.client->clearMessages();
    test_support::LogCapture log;
    // More than the allowance of the name: the later ones are held, none is refused unheard.
    std::vector<std::unique_ptr<LoginRequest>> requests;
    QList<const NetworkMessage*> messages;
    for (int i = 0; i < LoginThrottle::kFailuresBeforeDelayPerUserName + 1; ++i) {
        requests.push_back(std::make_unique<LoginRequest>(
            loginRequest(QStringLiteral("cy"), QStringLiteral("pile-guess"))));
        messages.append(requests.back().get());
    }
    requests.push_back(std::make_unique<LoginRequest>(
        loginRequest(QStringLiteral("cy"), QStringLiteral("pw-cy"))));
    messages.append(requests.back().get());
    piling.client->sendInOneWrite(messages);
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return loginResponses(piling).size() == int(requests.size()); }, 30000));
    const auto responses = loginResponses(piling);
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(responses[qsizetype(i)]->requestId(), requests[i]->requestId()) << i;
        EXPECT_EQ(responses[qsizetype(i)]->status(),
            i + 1 == requests.size() ? LoginResponseStatus::Success
                                     : LoginResponseStatus::InvalidPasswordError)
            << i;
    }
    EXPECT_FALSE(piling.client->wasDisconnected());
    EXPECT_EQ(piling.connection->userSessionId(), responses.constLast()->userSessionId());
    EXPECT_FALSE(log.contains(QStringLiteral("pile-guess")));
}

TEST_F(LoginAdmissionTest,
    ManyConnectionsGuessingOneNameGoInOneHoldApartAndTheUserFromACleanAddressFirst)
{
    addUserWithPassword(QStringLiteral("ray"), QStringLiteral("pw-ray"));
    constexpr int kGuessers = 12;
    constexpr int kAllowance = LoginThrottle::kFailuresBeforeDelayPerUserName;
    static_assert(
        kGuessers / 4 <= network_message_processor_impl::LoginGate::kMaxWaitingAttemptsPerAddress);
    std::vector<std::unique_ptr<TestProtocolClient>> guessers;
    for (int i = 0; i < kGuessers; ++i) {
        guessers.push_back(std::make_unique<TestProtocolClient>());
        guessers.back()->startConnectFrom(guessAddress(i), m_port);
    }
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            return std::all_of(guessers.begin(), guessers.end(),
                [](const auto& client) { return client->socket()->isEncrypted(); });
        },
        30000));
    for (auto& guesser : guessers) {
        ASSERT_FALSE(handshake(*guesser).isNull());
        guesser->clearMessages();
    }
    // Each answer's arrival, from the moment all guesses were sent.
    QList<qint64> answeredAt;
    QElapsedTimer clock;
    for (auto& guesser : guessers) {
        QObject::connect(guesser.get(), &TestProtocolClient::messageReceived, guesser.get(),
            [&](const QSharedPointer<NetworkMessage>& message) {
                if (message->type() == NetworkMessageType::LoginResponse) {
                    answeredAt.append(clock.elapsed());
                }
            });
    }
    clock.start();
    for (auto& guesser : guessers) {
        guesser->send(loginRequest(QStringLiteral("Ray"), QStringLiteral("guess")));
    }
    // The allowance at once; then one hold after the latest, the hold growing with each failure:
    // whatever the number of connections, the k-th answer past the allowance cannot come sooner.
    ASSERT_TRUE(
        test_support::waitUntil([&] { return answeredAt.size() >= kAllowance + 2; }, 20000));
    EXPECT_EQ(answeredAt.size(), kAllowance + 2);
    std::sort(answeredAt.begin(), answeredAt.end());
    qint64 earliest = 0;
    for (int k = kAllowance; k < kAllowance + 2; ++k) {
        earliest += LoginThrottle::delayForFailures(k, kAllowance);
        EXPECT_GE(answeredAt[k], earliest) << k;
    }

    // The user, from an address that never failed, goes in at the next slot, before every
    // guess that waits.
    auto user = std::make_unique<TestProtocolClient>();
    user->startConnectFrom(kUserAddress, m_port);
    ASSERT_TRUE(test_support::waitUntil([&] { return user->socket()->isEncrypted(); }, 10000));
    ASSERT_FALSE(handshake(*user).isNull());
    // When his connection takes his session, every guess still waits at the name's gate.
    const LoginAdmission* admission = LoginAdmission::instance(server());
    const QByteArray nameKey = LoginThrottle::userNameKey(QStringLiteral("ray"));
    int waitingAtLogin = -1;
    QObject::connect(server()->tcpConnectionPool(), &TcpConnectionPool::userSessionIdSet, server(),
        [&] { waitingAtLogin = admission->gate().waitingCount(nameKey); });
    user->send(loginRequest(QStringLiteral("ray"), QStringLiteral("pw-ray")));
    const auto response = user->waitFor<LoginResponse>(
        NetworkMessageType::LoginResponse, int(2 * LoginThrottle::kMaxDelayMillis));
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response->status(), LoginResponseStatus::Success);
    EXPECT_EQ(waitingAtLogin, kGuessers - (kAllowance + 2)) << "a waiting guess went first";
    // His success clears the name: the guesses still waiting are answered, and nothing is kept.
    EXPECT_TRUE(test_support::waitUntil([&] { return answeredAt.size() == kGuessers; }, 20000));
    EXPECT_EQ(admission->gate().nameCount(), 0);
}

TEST_F(LoginAdmissionTest, FailingNameIsHeldWithTheSameAnswerAndASuccessClearsIt)
{
    addUserWithPassword(QStringLiteral("tim"), QStringLiteral("pw-tim"));
    const Client client = connectAndHandshake();
    ASSERT_FALSE(client.connection.isNull());
    test_support::LogCapture log;
    const auto expectRefusal = [&](const QSharedPointer<LoginResponse>& response) {
        ASSERT_FALSE(response.isNull());
        // Byte for byte the refusal an unheld attempt gets.
        EXPECT_EQ(response->toArgs(),
            LoginResponse(response->requestId(), LoginResponseStatus::InvalidPasswordError,
                QByteArray(), -1, false)
                .toArgs());
    };
    // Each attempt is let in a hold after the one before: its answer comes at least that long
    // after the earlier one was sent.
    QElapsedTimer sinceEarlierSent;
    for (int i = 0; i < LoginThrottle::kFailuresBeforeDelayPerUserName; ++i) {
        sinceEarlierSent.start();
        expectRefusal(login(client, QStringLiteral("tim"), QStringLiteral("guess-1")));
    }
    EXPECT_EQ(
        log.count(QtWarningMsg, QStringLiteral("Failed logins throttled for the user name tim")),
        1);
    QElapsedTimer timer;
    timer.start();
    expectRefusal(login(client, QStringLiteral("tim"), QStringLiteral("guess-2")));
    EXPECT_GE(sinceEarlierSent.elapsed(), LoginThrottle::kFirstDelayMillis);
    // The right password waits as long as a wrong one would: the hold says nothing.
    sinceEarlierSent = timer;
    const auto success = login(client, QStringLiteral("tim"), QStringLiteral("pw-tim"));
    EXPECT_GE(sinceEarlierSent.elapsed(), 2 * LoginThrottle::kFirstDelayMillis);
    ASSERT_FALSE(success.isNull());
    EXPECT_EQ(success->status(), LoginResponseStatus::Success);
    LoginThrottle& throttle = LoginAdmission::instance(server())->throttle();
    const QHostAddress peer = client.connection->peerAddress();
    EXPECT_FALSE(peer.isNull());
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("tim"), peer, 0), 0);
    // One line per burst, never a password.
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Failed logins throttled")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("guess-")));
    EXPECT_FALSE(log.contains(QStringLiteral("pw-tim")));
}

// The office behind one gateway: 25 of its users mistyped once, which throttles the address
// at its longest hold; the users who then type their passwords right are checked and answered
// at once, well within that hold, and the failures were counted and logged as before.
TEST_F(LoginAdmissionTest, CorrectLoginsFromAThrottledAddressAreAnsweredWithoutItsHold)
{
    constexpr int kTypos = 25;
    constexpr int kUsers = 10;
    test_support::LogCapture log;
    recordFailuresFrom(kOfficeAddress, kTypos);
    LoginThrottle& throttle = LoginAdmission::instance(server())->throttle();
    ASSERT_EQ(throttle.addressDelayMillis(kOfficeAddress, 0), LoginThrottle::kMaxDelayMillis);
    for (int i = 0; i < kUsers; ++i) {
        addUserWithPassword(
            QStringLiteral("clerk-%1").arg(i), QStringLiteral("pw-clerk-%1").arg(i));
    }
    auto clients = connectFrom(kOfficeAddress, kUsers);
    for (int i = 0; i < kUsers; ++i) {
        clients[i]->send(
            loginRequest(QStringLiteral("clerk-%1").arg(i), QStringLiteral("pw-clerk-%1").arg(i)));
    }
    // Not a measure of speed: anything held by the address would come only after the hold.
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            return std::all_of(clients.begin(), clients.end(),
                [](const auto& client) { return !loginResponsesOf(*client).isEmpty(); });
        },
        int(LoginThrottle::kMaxDelayMillis / 2)));
    for (auto& client : clients) {
        EXPECT_EQ(loginResponsesOf(*client).constFirst()->status(), LoginResponseStatus::Success);
    }
    // The address keeps its count: a success of one account does not clear a gateway.
    EXPECT_EQ(throttle.addressDelayMillis(kOfficeAddress, 0), LoginThrottle::kMaxDelayMillis);
    EXPECT_FALSE(log.contains(QStringLiteral("pw-clerk")));
}

// From a throttled address a wrong password is still answered no sooner than the address's
// hold, with the usual refusal, while a right one sent with it is answered first.
TEST_F(LoginAdmissionTest, FailureFromAThrottledAddressIsAnsweredAfterItsHold)
{
    recordFailuresFrom(kOfficeAddress, LoginThrottle::kFailuresBeforeDelayPerAddress);
    ASSERT_EQ(LoginAdmission::instance(server())->throttle().addressDelayMillis(kOfficeAddress, 0),
        LoginThrottle::kFirstDelayMillis);
    addUserWithPassword(QStringLiteral("ivy"), QStringLiteral("pw-ivy"));
    auto clients = connectFrom(kOfficeAddress, 2);
    QElapsedTimer sinceSent;
    sinceSent.start();
    clients[0]->send(loginRequest(QStringLiteral("ivy"), QStringLiteral("typo")));
    clients[1]->send(loginRequest(QStringLiteral("ivy"), QStringLiteral("pw-ivy")));
    const auto success = clients[1]->waitFor<LoginResponse>(NetworkMessageType::LoginResponse);
    ASSERT_FALSE(success.isNull());
    EXPECT_EQ(success->status(), LoginResponseStatus::Success);
    const auto refusal = clients[0]->waitFor<LoginResponse>(NetworkMessageType::LoginResponse);
    ASSERT_FALSE(refusal.isNull());
    EXPECT_GE(sinceSent.elapsed(), LoginThrottle::kFirstDelayMillis);
    EXPECT_EQ(refusal->toArgs(),
        LoginResponse(refusal->requestId(), LoginResponseStatus::InvalidPasswordError, QByteArray(),
            -1, false)
            .toArgs());
}

// A login whose answer raises on a later turn (here binding the session; a storage write
// would raise the same way) finishes all the same: its connection's next login is answered
// and its place at the name's gate is given back, so that such faults never pile up into a
// hold on the name; the exception still reaches the event loop.
TEST_F(LoginAdmissionTest, LoginThatRaisesOnALaterTurnFinishesAndGivesItsPlaceBack)
{
    addUserWithPassword(QStringLiteral("una"), QStringLiteral("pw-una"));
    bool isFaulty = true;
    QObject::connect(
        server()->tcpConnectionPool(), &TcpConnectionPool::userSessionIdSet, server(), [&] {
            if (isFaulty) {
                throw DataLayerException(QStringLiteral("test"), QStringLiteral("refused"));
            }
        });
    const LoginAdmission* admission = LoginAdmission::instance(server());
    int caught = 0;
    // Each on a connection of its own, as a connection takes one session only.
    std::vector<Client> clients;
    constexpr int kFaults = LoginThrottle::kFailuresBeforeDelayPerUserName + 1;
    for (int i = 0; i < kFaults; ++i) {
        clients.push_back(connectAndHandshake());
        const Client& client = clients.back();
        ASSERT_FALSE(client.connection.isNull());
        client.client->send(loginRequest(QStringLiteral("una"), QStringLiteral("pw-una")));
        ASSERT_TRUE(test_support::waitUntilCatching<DataLayerException>(
            [&] { return caught == i + 1 && !loginResponses(client).isEmpty(); }, &caught, 20000))
            << i;
        EXPECT_EQ(admission->gate().nameCount(), 0) << i;
    }
    // The faulted connection's next login is let in and answered.
    clients.front().client->clearMessages();
    const auto again = login(clients.front(), QStringLiteral("una"), QStringLiteral("pw-una"));
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(again->status(), LoginResponseStatus::Success);
    EXPECT_EQ(caught, kFaults);
    isFaulty = false;
    const Client other = connectAndHandshake();
    const auto response = login(other, QStringLiteral("una"), QStringLiteral("pw-una"));
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response->status(), LoginResponseStatus::Success);
    EXPECT_EQ(admission->gate().nameCount(), 0);
}

// While a name is held, no more than the bound of its attempts wait from one address: the ones
// past it are refused, in the usual form, at once while the address is not throttled, cost no
// stretch, and count for the address, so that a flood asking again at once is held soon.
TEST_F(LoginAdmissionTest, AttemptsAtAHeldNamePastTheBoundOfOneAddressAreRefusedAtOnce)
{
    using network_message_processor_impl::LoginGate;
    addUserWithPassword(QStringLiteral("val"), QStringLiteral("pw-val"));
    // The name at its longest hold, its latest attempt let in just now.
    LoginThrottle& throttle = LoginAdmission::instance(server())->throttle();
    for (int i = 0; i < 2 * LoginThrottle::kFailuresBeforeDelayPerUserName; ++i) {
        throttle.recordFailure(QStringLiteral("val"), kUserAddress, 0, true, 0);
    }
    constexpr int kPast = 2;
    auto clients = connectFrom(kOfficeAddress, LoginGate::kMaxWaitingAttemptsPerAddress + kPast);
    const int digests = PasswordHashing::digestCount();
    for (auto& client : clients) {
        client->send(loginRequest(QStringLiteral("val"), QStringLiteral("guess")));
    }
    const QByteArray nameKey = LoginThrottle::userNameKey(QStringLiteral("val"));
    const LoginAdmission* admission = LoginAdmission::instance(server());
    ASSERT_TRUE(test_support::waitUntil([&] {
        return std::count_if(clients.begin(), clients.end(), [](const auto& client) {
            return !loginResponsesOf(*client).isEmpty();
        }) == kPast;
    }));
    EXPECT_EQ(admission->gate().waitingCount(nameKey), LoginGate::kMaxWaitingAttemptsPerAddress);
    for (auto& client : clients) {
        const auto responses = loginResponsesOf(*client);
        if (responses.isEmpty()) {
            continue;
        }
        EXPECT_EQ(responses.constFirst()->toArgs(),
            LoginResponse(responses.constFirst()->requestId(),
                LoginResponseStatus::InvalidPasswordError, QByteArray(), -1, false)
                .toArgs());
    }
    EXPECT_EQ(PasswordHashing::digestCount(), digests);
    EXPECT_EQ(throttle.addressFailures(LoginThrottle::addressKey(kOfficeAddress), 0), kPast);
}

} // namespace
} // namespace handshake_login_test
