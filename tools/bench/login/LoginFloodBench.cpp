// The real user's login while 100 connections keep guessing his password. A whole server over a
// real engine on a temporary database, with its message processor; the guessing connections come
// from 127.0.0.2 and send their next guess as soon as the last is answered (and a ping every 10 s,
// as clients do). Each iteration waits until the name is held at the longest hold, then, right
// after a guess went in (the longest the user can be made to wait), logs the user in from
// 127.0.0.3 and measures until his answer. His success clears the name's count, so each
// iteration starts the guessers' ramp afresh. Reported: the user's login time, and the guesses
// answered per minute of flood.

#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "engine/src/UserEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "foundation/misc/src/HostPort.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginAdmission.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"
#include "network_message_processor/src/NetworkMessageProcessor.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"
#include "server/src/OrlimoServerConfig.h"
#include "server/src/SslArgs.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/tests/TestProtocolClient.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace client_server_protocol;
using network_message_processor_impl::LoginAdmission;
using network_message_processor_impl::LoginThrottle;
using tcp_connection_test::TestProtocolClient;

namespace {

constexpr int kGuessers = 100;
constexpr int kIterations = 3;
// The failures from which the name's hold is the longest.
constexpr int kFailuresAtCap = LoginThrottle::kFailuresBeforeDelayPerUserName + 5;
// The user and the guessers share the user name but not the peer address, and the user sends no
// wrong password, so his own address gathers no failures in this run.
const QHostAddress kGuessAddress(QStringLiteral("127.0.0.2"));
const QHostAddress kUserAddress(QStringLiteral("127.0.0.3"));

/// Connects from the address and completes the protocol handshake; null on failure.
std::unique_ptr<TestProtocolClient> connectFrom(const QHostAddress& address, quint16 port)
{
    auto client = std::make_unique<TestProtocolClient>();
    client->startConnectFrom(address, port);
    if (!test_support::waitUntil([&] { return client->socket()->isEncrypted(); }, 30000))
        return nullptr;
    FlatSet<short> types;
    types.insert(short(NetworkMessageType::HandshakeResponse));
    types.insert(short(NetworkMessageType::LoginResponse));
    client->send(HandshakeRequest(1, 21, HostPort(QStringLiteral("127.0.0.1"), port), types));
    if (!client->waitFor<HandshakeResponse>(NetworkMessageType::HandshakeResponse, 30000))
        return nullptr;
    // Drops the handshake answer, so that later waits and the guessers' handlers start from an
    // empty list.
    client->clearMessages();
    return client;
}

// Answers drive the flood: each guesser's handler sends its next guess, so guessing goes on during
// the waits below, also while the user's login is timed. The handlers capture locals by reference,
// so the clients are disconnected and cleared before the function ends.
void BM_RealUsersLoginDuringAFlood(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const test_support::TestCertificate& certificate = test_support::TestCertificate::instance();
    engine_test::EngineTestStack stack;
    Engine* engine = stack.engine();
    // The stored hash matches the password that the user sends below; the guesses all begin with
    // "guess-" and cannot match it.
    engine->userEngine()->createUser(User(engine->userEngine()->nextUserId(), QStringLiteral("vic"),
        User::passwordHash(QStringLiteral("pw-vic")), UserStatus::Active, false, UserProperties(),
        1, 1));
    stack.endPass();

    // Declared after the stack and before the guessers, so an early return destroys the clients
    // first, then the server, then the stack whose engine it uses. Port 0 lets the system pick a
    // free port.
    auto server = std::make_unique<OrlimoServer>(
        OrlimoServerConfig(HostPort(QStringLiteral("127.0.0.1"), 0),
            SslArgs(certificate.certificatePath, certificate.keyPath, QString()), false,
            stack.databaseFilePathName() + QStringLiteral(".attachments"), 1800, 604800),
        engine, nullptr);
    auto* processor = new NetworkMessageProcessor(server.get(), server.get());
    // Connected before the listeners start, so that no message arrives without a receiver.
    QObject::connect(server.get(), &OrlimoServer::networkMessage, processor,
        &NetworkMessageProcessor::onNetworkMessage);
    server->restartTcpUdpListeners();
    const quint16 port = server->currentlyListeningHostPort().m_port;

    std::vector<std::unique_ptr<TestProtocolClient>> guessers;
    for (int i = 0; i < kGuessers; ++i) {
        auto guesser = connectFrom(kGuessAddress, port);
        if (!guesser) {
            state.SkipWithError("a guessing client did not connect");
            return;
        }
        guessers.push_back(std::move(guesser));
    }
    // One counter numbers the guesses, pings and user logins of all clients, so no id repeats
    // among them. The first guess gets 101 and the password guess-101.
    int requestId = 100;
    int guessesAnswered = 0;
    const auto guess = [&](TestProtocolClient* guesser) {
        const int id = ++requestId;
        guesser->send(LoginRequest(id, QStringLiteral("vic"), QStringLiteral("guess-%1").arg(id),
            ClientType::Windows, QString(), true));
    };
    for (auto& guesser : guessers) {
        TestProtocolClient* client = guesser.get();
        QObject::connect(client, &TestProtocolClient::messageReceived, client,
            [&, client](const QSharedPointer<NetworkMessage>& message) {
                // Only a login answer earns a new guess; reacting to other messages too would put
                // more than one guess in flight per connection.
                if (message->type() != NetworkMessageType::LoginResponse)
                    return;
                ++guessesAnswered;
                client->clearMessages();
                guess(client);
            });
    }
    QTimer keepAlive;
    QObject::connect(&keepAlive, &QTimer::timeout, &keepAlive, [&] {
        for (auto& guesser : guessers)
            guesser->send(TcpPingRequest(++requestId, 0, 0));
    });
    keepAlive.start(10000);
    // Runs from before the first guess to the report, so the guess rate includes the ramps, the
    // user's connections and his logins.
    QElapsedTimer flood;
    flood.start();
    for (auto& guesser : guessers)
        guess(guesser.get());

    LoginThrottle& throttle = LoginAdmission::instance(server.get())->throttle();
    const QByteArray nameKey = LoginThrottle::userNameKey(QStringLiteral("vic"));
    std::vector<double> loginMillis;
    for (auto _ : state) {
        // Time 0 lies before every failure of the run: nothing has expired.
        if (!test_support::waitUntil(
                [&] { return throttle.userNameFailures(nameKey, 0) >= kFailuresAtCap; }, 120000)) {
            // Leaves by break rather than return, so the shutdown below still runs; iterations
            // finished before this one stay in the counters.
            state.SkipWithError("the name never reached the longest hold");
            break;
        }
        // A fresh connection for each iteration, with TLS and the handshake done before the timer
        // starts, so that only the login is measured.
        auto user = connectFrom(kUserAddress, port);
        // Taken after the connection is up. The handler counts an answer and sends the next guess
        // in one go, so a rise from, say, 240 to 241 means that a new guess has just gone out.
        const int answered = guessesAnswered;
        if (!user || !test_support::waitUntil([&] { return guessesAnswered > answered; }, 120000)) {
            state.SkipWithError("no user connection, or no guess went in");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        user->send(LoginRequest(++requestId, QStringLiteral("vic"), QStringLiteral("pw-vic"),
            ClientType::Windows, QString(), true));
        const auto response
            = user->waitFor<LoginResponse>(NetworkMessageType::LoginResponse, 120000);
        const qint64 elapsed = timer.elapsed();
        if (!response || response->status() != LoginResponseStatus::Success) {
            state.SkipWithError("the user's login failed");
            break;
        }
        loginMillis.push_back(double(elapsed));
        // Manual time is in seconds: 4200 ms are passed as 4.2.
        state.SetIterationTime(double(elapsed) / 1000.0);
    }
    // Empty when the first iteration failed; max_element would then return the end iterator, which
    // must not be dereferenced.
    if (!loginMillis.empty()) {
        state.counters["user_login_max_ms"]
            = *std::max_element(loginMillis.begin(), loginMillis.end());
        state.counters["user_login_min_ms"]
            = *std::min_element(loginMillis.begin(), loginMillis.end());
        // 60000 ms make a minute: 300 answers in 90000 ms give 200 per minute.
        state.counters["guesses_per_min"]
            = double(guessesAnswered) * 60000.0 / double(flood.elapsed());
        state.counters["guessers"] = kGuessers;
    }
    keepAlive.stop();
    for (auto& guesser : guessers) {
        // The handlers go first, so an answer that arrives during the close cannot send another
        // guess on a closing connection.
        QObject::disconnect(guesser.get(), nullptr, nullptr, nullptr);
        guesser->disconnectFromServer();
    }
    guessers.clear();
    // The condition is never true, so this waits the full 200 ms while the server still exists to
    // handle the closed connections.
    test_support::waitUntil([] { return false; }, 200);
    server.reset();
}

// Manual time leaves the waits for the ramp and the connection out of the result; the fixed
// iteration count stops the library from adding iterations to fill its minimum time.
BENCHMARK(BM_RealUsersLoginDuringAFlood)
    ->Iterations(kIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
