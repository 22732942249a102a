// How logins are let in, through the real processor of a real server: one at a time per
// connection and in order, all answered past the bound of the password pool, held when a name
// keeps failing, and a connection that piles up logins is closed.

#include "network_message_processor/handshake_login/src/impl/login/LoginAdmission.h"
#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "engine/src/Engine.h"
#include "engine/src/PasswordWorkPool.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "serialization/src/ArgList.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace handshake_login_test {
namespace {

using namespace client_server_protocol;
using network_message_processor_impl::LoginAdmission;
using network_message_processor_impl::LoginThrottle;

class LoginAdmissionTest : public LoginServerFixture
{
protected:
    LoginRequest loginRequest(const QString& userName, const QString& password)
    {
        return LoginRequest(
            nextRequestId(), userName, password, ClientType::Windows, QString(), true);
    }

    /// The login responses the client got, in arrival order.
    static QList<QSharedPointer<LoginResponse>> loginResponses(const Client& client)
    {
        QList<QSharedPointer<LoginResponse>> responses;
        for (const auto& message : client.client->messages()) {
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
    addUserWithPassword(QStringLiteral("bea"), QStringLiteral("pw-bea"));
    // Each connection's one login in flight; together three times what the pool's threads take.
    const int count = 3 * PasswordWorkPool::kMaxQueuedJobs;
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
        clients[i].client->send(loginRequest(QStringLiteral("bea"),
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

TEST_F(LoginAdmissionTest, ConnectionThatPilesUpLoginsIsClosed)
{
    addUserWithPassword(QStringLiteral("cy"), QStringLiteral("pw-cy"));
    const Client patient = connectAndHandshake();
    const Client piling = connectAndHandshake();
    ASSERT_FALSE(piling.connection.isNull());
    test_support::LogCapture log;
    // The one in progress, the most that may wait behind it, and one more.
    std::vector<std::unique_ptr<LoginRequest>> requests;
    QList<const NetworkMessage*> messages;
    for (int i = 0; i < LoginAdmission::kMaxWaitingLoginsPerConnection + 2; ++i) {
        requests.push_back(std::make_unique<LoginRequest>(
            loginRequest(QStringLiteral("cy"), QStringLiteral("pile-guess"))));
        messages.append(requests.back().get());
    }
    piling.client->sendInOneWrite(messages);
    EXPECT_TRUE(piling.client->waitForDisconnected(10000));
    EXPECT_EQ(
        log.count(QtWarningMsg, QStringLiteral("Too many logins waiting on one connection")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("pile-guess")));
    // Its logins went with it; another connection is served.
    ASSERT_TRUE(test_support::waitUntil([&] { return piling.connection.isNull(); }));
    const auto response = login(patient, QStringLiteral("cy"), QStringLiteral("pw-cy"));
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response->status(), LoginResponseStatus::Success);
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
    for (int i = 0; i < LoginThrottle::kFailuresBeforeDelayPerUserName; ++i) {
        expectRefusal(login(client, QStringLiteral("tim"), QStringLiteral("guess-1")));
    }
    EXPECT_EQ(
        log.count(QtWarningMsg, QStringLiteral("Failed logins throttled for the user name tim")),
        1);
    QElapsedTimer timer;
    timer.start();
    expectRefusal(login(client, QStringLiteral("tim"), QStringLiteral("guess-2")));
    EXPECT_GE(timer.elapsed(), LoginThrottle::kFirstDelayMillis);
    // The right password waits as long as a wrong one would: the hold says nothing.
    timer.restart();
    const auto success = login(client, QStringLiteral("tim"), QStringLiteral("pw-tim"));
    EXPECT_GE(timer.elapsed(), 2 * LoginThrottle::kFirstDelayMillis);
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

} // namespace
} // namespace handshake_login_test
