// 200 connections guess one user's password as fast as they are answered, for half a minute,
// from an address of their own; meanwhile another user logs in and asks for a room's page list
// from another address, and afterwards the real user logs in.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginAdmission.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QElapsedTimer>
#include <QHostAddress>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace handshake_login_test {
namespace {

using namespace client_server_protocol;
using network_message_processor_impl::LoginAdmission;
using network_message_processor_impl::LoginThrottle;

constexpr int kFlooders = 200;
constexpr qint64 kFloodMillis = 30000;
// Bounds for a loaded two-core machine, far above what an idle one needs (tens of ms).
constexpr qint64 kOtherLoginBoundMillis = 5000;
constexpr qint64 kPageListBoundMillis = 5000;
// At the very start of the flood every guess is checked at once (nothing has failed yet): a
// login then waits behind up to one check per flooding connection.
constexpr qint64 kLoginDuringFirstBurstBoundMillis = 30000;
// The flooders come from another loopback address than everyone else.
const QHostAddress kFloodAddress(QStringLiteral("127.0.0.2"));

class LoginFloodTest : public LoginServerFixture
{
protected:
    struct Flooder
    {
        std::unique_ptr<TestProtocolClient> client;
        qint64 sentAtMillis = 0;
        int failuresSeenAtSend = 0;
        int sent = 0;
        int answered = 0;
    };
    struct Sample
    {
        qint64 latencyMillis;
        int failuresSeenAtSend;
    };

    /// Connects the flooders from the flood address, a batch at a time: a connection whose
    /// first frame does not come within the server's classification time-out is dropped, so
    /// each makes its handshake soon after its TLS handshake.
    void connectFlooders()
    {
        constexpr int kBatch = 20;
        for (int first = 0; first < kFlooders; first += kBatch) {
            const size_t batchStart = m_flooders.size();
            for (int i = first; i < qMin(first + kBatch, kFlooders); ++i) {
                Flooder flooder;
                flooder.client = std::make_unique<TestProtocolClient>();
                flooder.client->startConnectFrom(kFloodAddress, m_port);
                m_flooders.push_back(std::move(flooder));
            }
            ASSERT_TRUE(test_support::waitUntil(
                [&] {
                    return std::all_of(m_flooders.begin() + qsizetype(batchStart), m_flooders.end(),
                        [](const Flooder& f) { return f.client->socket()->isEncrypted(); });
                },
                60000));
            for (size_t i = batchStart; i < m_flooders.size(); ++i) {
                ASSERT_FALSE(handshake(*m_flooders[i].client).isNull())
                    << m_flooders[i].client->errorText().toStdString();
                m_flooders[i].client->clearMessages();
            }
        }
    }

    void sendGuess(Flooder& flooder)
    {
        flooder.sentAtMillis = m_clock.elapsed();
        flooder.failuresSeenAtSend = m_failuresSeen;
        ++flooder.sent;
        flooder.client->send(LoginRequest(nextRequestId(), QStringLiteral("vic"),
            QStringLiteral("guess-%1").arg(m_failuresSeen), ClientType::Windows, QString(), true));
    }

    void startFlood()
    {
        for (Flooder& flooder : m_flooders) {
            QObject::connect(flooder.client.get(), &TestProtocolClient::messageReceived,
                flooder.client.get(), [this, &flooder](const QSharedPointer<NetworkMessage>& m) {
                    const auto response = m.dynamicCast<LoginResponse>();
                    if (!response) {
                        return;
                    }
                    ++flooder.answered;
                    m_samples.append(
                        { m_clock.elapsed() - flooder.sentAtMillis, flooder.failuresSeenAtSend });
                    if (response->status() == LoginResponseStatus::InvalidPasswordError
                        && response->userId() == -1 && response->userSessionId().isEmpty()) {
                        ++m_failuresSeen;
                    } else {
                        ++m_oddAnswers;
                    }
                    if (m_isFlooding) {
                        sendGuess(flooder);
                    }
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

    std::vector<Flooder> m_flooders;
    QElapsedTimer m_clock;
    QList<Sample> m_samples;
    int m_failuresSeen = 0;
    int m_oddAnswers = 0;
    bool m_isFlooding = false;
};

TEST_F(LoginFloodTest, FloodOfOneNameLeavesOthersServedAndTheUserIn)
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
    connectFlooders();
    ASSERT_FALSE(HasFatalFailure());

    m_clock.start();
    m_isFlooding = true;
    startFlood();
    const qint64 burstLogin = timedOtherLogin();
    EXPECT_LE(burstLogin, kLoginDuringFirstBurstBoundMillis);
    // From here on the name is held at the cap: the steady state of a flood.
    ASSERT_TRUE(test_support::waitUntil([&] { return m_failuresSeen >= kFlooders; }, 120000));
    QList<qint64> floodLogins;
    QList<qint64> floodPageLists;
    do {
        floodLogins.append(timedOtherLogin());
        floodPageLists.append(timedPageList(oli, roomId));
        spin(1000);
    } while (m_clock.elapsed() < kFloodMillis);
    m_isFlooding = false;
    // The guesses still held are answered, at the cap.
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            return std::all_of(m_flooders.begin(), m_flooders.end(),
                [](const Flooder& f) { return f.answered == f.sent; });
        },
        LoginThrottle::kMaxDelayMillis + 60000));
    const int floodAnswers = int(m_samples.size());
    for (qint64 elapsed : std::as_const(floodLogins)) {
        EXPECT_LE(elapsed, kOtherLoginBoundMillis);
    }
    for (qint64 elapsed : std::as_const(floodPageLists)) {
        EXPECT_LE(elapsed, kPageListBoundMillis);
    }

    // Every guess sent after n failures had been answered waited at least the hold for n.
    EXPECT_EQ(m_oddAnswers, 0);
    int heldAtCap = 0;
    for (const Sample& sample : std::as_const(m_samples)) {
        const qint64 hold = LoginThrottle::delayForFailures(
            sample.failuresSeenAtSend, LoginThrottle::kFailuresBeforeDelayPerUserName);
        EXPECT_GE(sample.latencyMillis, hold) << sample.failuresSeenAtSend;
        heldAtCap += hold == LoginThrottle::kMaxDelayMillis ? 1 : 0;
    }
    // Nearly every second guess was sent once the name was far past its allowance.
    EXPECT_GE(heldAtCap, kFlooders / 2);
    // Each connection: a first guess, then one per cap at most.
    EXPECT_LE(floodAnswers, kFlooders * (2 + int(kFloodMillis / LoginThrottle::kMaxDelayMillis)));
    // The flood is held by its address as well; other addresses are not. (Time 0 lies before
    // every failure of this run: nothing has expired.)
    LoginThrottle& throttle = LoginAdmission::instance(server())->throttle();
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("someone"), kFloodAddress, 0),
        LoginThrottle::kMaxDelayMillis);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("someone"), QHostAddress::LocalHost, 0), 0);
    for (Flooder& flooder : m_flooders) {
        flooder.client->disconnectFromServer();
    }

    // The real user: held once more, as any attempt at that name is, then in; that clears it.
    const Client vic = connectAndHandshake();
    QElapsedTimer timer;
    timer.start();
    vic.client->send(LoginRequest(nextRequestId(), QStringLiteral("vic"), QStringLiteral("pw-vic"),
        ClientType::Windows, QString(), true));
    const auto response = vic.client->waitFor<LoginResponse>(
        NetworkMessageType::LoginResponse, LoginThrottle::kMaxDelayMillis + 60000);
    const qint64 vicLogin = timer.elapsed();
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response->status(), LoginResponseStatus::Success);
    EXPECT_LE(vicLogin, LoginThrottle::kMaxDelayMillis + kOtherLoginBoundMillis);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("vic"), QHostAddress::LocalHost, 0), 0);

    std::cout << "flood answers: " << floodAnswers << " in " << kFloodMillis << " ms, " << heldAtCap
              << " held at the cap\n"
              << "other login: quiet " << quietLogin << " ms, first burst " << burstLogin
              << " ms, steady flood max "
              << *std::max_element(floodLogins.begin(), floodLogins.end()) << " ms\n"
              << "page list: quiet " << quietPageList << " ms, flood max "
              << *std::max_element(floodPageLists.begin(), floodPageLists.end()) << " ms\n"
              << "real user after the flood: " << vicLogin << " ms" << std::endl;
}

} // namespace
} // namespace handshake_login_test
