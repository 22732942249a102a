// 100 connections guess one user's password as fast as they are answered, from an address of
// their own, until the name is held at the cap; meanwhile another user logs in and asks for a
// room's page list from another address; then the real user logs in from a third address,
// right after a guess went in, the longest he can be made to wait. Prints the figures.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "engine/src/PasswordHashing.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginAdmission.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace handshake_login_test {
namespace {

using namespace client_server_protocol;
using network_message_processor_impl::LoginAdmission;
using network_message_processor_impl::LoginThrottle;

constexpr int kFlooders = 100;
constexpr int kAllowance = LoginThrottle::kFailuresBeforeDelayPerUserName;
// The failures from which the name's hold is the cap.
constexpr int kFailuresAtCap = kAllowance + 5;
// The flooders, the other user and the real user come from loopback addresses of their own.
const QHostAddress kFloodAddress(QStringLiteral("127.0.0.2"));
const QHostAddress kUserAddress(QStringLiteral("127.0.0.3"));

class LoginFloodTest : public LoginServerFixture
{
protected:
    struct Flooder
    {
        std::unique_ptr<TestProtocolClient> client;
        int answered = 0;
    };

    /// Connects clients from the address, a batch at a time: a connection whose first frame
    /// does not come within the server's classification time-out is dropped, so each makes its
    /// handshake soon after its TLS handshake.
    std::vector<std::unique_ptr<TestProtocolClient>> connectFrom(
        const QHostAddress& address, int count)
    {
        constexpr int kBatch = 20;
        std::vector<std::unique_ptr<TestProtocolClient>> clients;
        for (int first = 0; first < count; first += kBatch) {
            const size_t batchStart = clients.size();
            for (int i = first; i < qMin(first + kBatch, count); ++i) {
                clients.push_back(std::make_unique<TestProtocolClient>());
                clients.back()->startConnectFrom(address, m_port);
            }
            EXPECT_TRUE(test_support::waitUntil(
                [&] {
                    return std::all_of(clients.begin() + qsizetype(batchStart), clients.end(),
                        [](const auto& client) { return client->socket()->isEncrypted(); });
                },
                60000));
            for (size_t i = batchStart; i < clients.size(); ++i) {
                EXPECT_FALSE(handshake(*clients[i]).isNull())
                    << clients[i]->errorText().toStdString();
                clients[i]->clearMessages();
            }
        }
        return clients;
    }

    void sendGuess(Flooder& flooder)
    {
        flooder.client->send(LoginRequest(nextRequestId(), QStringLiteral("vic"),
            QStringLiteral("guess-%1").arg(m_floodAnswers), ClientType::Windows, QString(), true));
    }

    void startFlood()
    {
        for (auto& client : connectFrom(kFloodAddress, kFlooders)) {
            m_flooders.push_back(Flooder { std::move(client), 0 });
        }
        for (Flooder& flooder : m_flooders) {
            QObject::connect(flooder.client.get(), &TestProtocolClient::messageReceived,
                flooder.client.get(), [this, &flooder](const QSharedPointer<NetworkMessage>& m) {
                    const auto response = m.dynamicCast<LoginResponse>();
                    if (!response) {
                        return;
                    }
                    ++flooder.answered;
                    ++m_floodAnswers;
                    if (response->status() != LoginResponseStatus::InvalidPasswordError
                        || response->userId() != -1 || !response->userSessionId().isEmpty()) {
                        ++m_oddAnswers;
                    }
                    flooder.client->clearMessages();
                    sendGuess(flooder);
                });
            sendGuess(flooder);
        }
    }

    /// A fresh connection from 127.0.0.1 logs the other user in; how long the login took.
    qint64 timedOtherLogin()
    {
        const Client client = connectAndHandshake();
        QElapsedTimer timer;
        timer.start();
        const auto response = login(client, QStringLiteral("oli"), QStringLiteral("pw-oli"));
        const qint64 elapsed = timer.elapsed();
        EXPECT_FALSE(response.isNull());
        if (response) {
            EXPECT_EQ(response->status(), LoginResponseStatus::Success);
        }
        return elapsed;
    }

    qint64 timedPageList(const Client& client, qint64 roomId)
    {
        QElapsedTimer timer;
        timer.start();
        client.client->send(TextMessagePagesRequest(nextRequestId(), roomId, 10));
        const auto response = client.client->waitFor<TextMessagePagesResponse>(
            NetworkMessageType::TextMessagePagesResponse, 30000);
        const qint64 elapsed = timer.elapsed();
        EXPECT_FALSE(response.isNull());
        return elapsed;
    }

    /// The name's failures as the server counts them. (Time 0 lies before every failure of
    /// this run: nothing has expired.)
    int failuresOf(const QString& userName)
    {
        return LoginAdmission::instance(server())->throttle().userNameFailures(
            LoginThrottle::userNameKey(userName), 0);
    }

    std::vector<Flooder> m_flooders;
    int m_floodAnswers = 0;
    int m_oddAnswers = 0;
};

TEST_F(LoginFloodTest, FloodOfOneNameLeavesOthersServedAndLetsTheUserInAfterOneHold)
{
    addUserWithPassword(QStringLiteral("vic"), QStringLiteral("pw-vic"));
    const qint64 oliId = addUserWithPassword(QStringLiteral("oli"), QStringLiteral("pw-oli"));
    const qint64 roomId = addPublicRoom({ oliId });
    for (int i = 0; i < 50; ++i) {
        addTextMessage(oliId, roomId, 0, 1000 + i);
    }
    const Client oli = connectAndLogin(QStringLiteral("oli"), QStringLiteral("pw-oli"));
    const qint64 quietPageList = timedPageList(oli, roomId);
    const qint64 quietLogin = timedOtherLogin();

    // The flooders keep their connections alive as clients do: a ping now and then, which
    // waits behind the guess but is received.
    QTimer keepAlive;
    QObject::connect(&keepAlive, &QTimer::timeout, &keepAlive, [&] {
        for (Flooder& flooder : m_flooders) {
            flooder.client->send(TcpPingRequest(nextRequestId(), 0, 0));
        }
        oli.client->send(TcpPingRequest(nextRequestId(), 0, 0));
    });
    keepAlive.start(10000);
    QElapsedTimer flood;
    flood.start();
    // Every check here costs one digest: the guesses let in, the other user's logins and the
    // real user's. The guesses past the few that may wait from the flood's address are refused
    // unchecked.
    const int digestsBefore = PasswordHashing::digestCount();
    startFlood();
    ASSERT_FALSE(HasFatalFailure());
    QList<qint64> floodLogins;
    QList<qint64> floodPageLists;
    // Until the name is held at the cap: the allowance at once, then one hold after another.
    do {
        floodLogins.append(timedOtherLogin());
        floodPageLists.append(timedPageList(oli, roomId));
        spin(1000);
    } while (failuresOf(QStringLiteral("vic")) < kFailuresAtCap && flood.elapsed() < 120000);
    ASSERT_GE(failuresOf(QStringLiteral("vic")), kFailuresAtCap);
    const qint64 rampMillis = flood.elapsed();
    const int rampAnswers = m_floodAnswers;

    // The real user, right after a guess went in: the next one goes a whole hold later.
    auto vic = connectFrom(kUserAddress, 1);
    ASSERT_FALSE(HasFatalFailure());
    const int answersSoFar = m_floodAnswers;
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return m_floodAnswers > answersSoFar; }, int(2 * LoginThrottle::kMaxDelayMillis)));
    QElapsedTimer timer;
    timer.start();
    vic.front()->send(LoginRequest(nextRequestId(), QStringLiteral("vic"), QStringLiteral("pw-vic"),
        ClientType::Windows, QString(), true));
    const auto response = vic.front()->waitFor<LoginResponse>(
        NetworkMessageType::LoginResponse, int(4 * LoginThrottle::kMaxDelayMillis));
    const qint64 vicLogin = timer.elapsed();
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response->status(), LoginResponseStatus::Success);
    const qint64 floodMillis = flood.elapsed();
    const int floodAnswers = m_floodAnswers;
    const int checkedGuesses
        = PasswordHashing::digestCount() - digestsBefore - int(floodLogins.size()) - 1;
    keepAlive.stop();
    const int stillConnected = int(std::count_if(m_flooders.begin(), m_flooders.end(),
        [](const Flooder& flooder) { return flooder.client->isConnected(); }));
    EXPECT_EQ(stillConnected, kFlooders);
    for (Flooder& flooder : m_flooders) {
        QObject::disconnect(flooder.client.get(), nullptr, nullptr, nullptr);
        flooder.client->disconnectFromServer();
    }

    EXPECT_EQ(m_oddAnswers, 0);
    // However many connections guess: the allowance, then at most one guess a second (the
    // first hold; later ones are longer), and the allowance again once the user got in.
    EXPECT_LE(
        checkedGuesses, 2 * kAllowance + 1 + int(floodMillis / LoginThrottle::kFirstDelayMillis));

    std::cout << "flood of " << kFlooders << " connections: " << rampAnswers
              << " guesses answered in the " << rampMillis << " ms until the hold reached the cap, "
              << floodAnswers << " (" << checkedGuesses << " checked) in " << floodMillis
              << " ms in all, " << stillConnected << " still connected\n"
              << "other login: quiet " << quietLogin << " ms, flood max "
              << *std::max_element(floodLogins.begin(), floodLogins.end()) << " ms\n"
              << "page list: quiet " << quietPageList << " ms, flood max "
              << *std::max_element(floodPageLists.begin(), floodPageLists.end()) << " ms\n"
              << "real user during the flood, right after a guess went in: " << vicLogin << " ms"
              << std::endl;
}

} // namespace
} // namespace handshake_login_test
