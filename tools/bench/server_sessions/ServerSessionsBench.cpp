// Engine event to the last of 1,000 sessions' sockets. A whole server over a real engine on a
// temporary database; 1,000 users in one room, each logged in once over a TLS connection whose
// client lives on one of a few client threads. Each iteration stores one text message (the
// fan-out runs inside that engine call) and ends when every client has decoded its
// TextMessageCreatedEvent. Reported: p50 and p99 of that latency over the iterations.

#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "server/src/OrlimoServer.h"
#include "server/src/OrlimoServerConfig.h"
#include "server/src/SslArgs.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/tests/TestProtocolClient.h"
#include "test_support/src/TestCertificate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using client_server_protocol::NetworkMessage;
using client_server_protocol::NetworkMessageType;
using tcp_connection_test::TestProtocolClient;

namespace {

// Must be a multiple of kClientThreadCount. 1000 / 4 gives 250 clients per thread; with 3 threads
// the division would give 333, only 999 clients would connect, and the wait for all sessions could
// not succeed.
constexpr int kSessionCount = 1000;
constexpr int kClientThreadCount = 4;
constexpr int kIterations = 200;

// The steady clock never jumps back and is shared by all threads of the process, so a time taken
// on a client thread can be set against a start taken on the main thread.
std::int64_t nowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits by running this thread's event loop instead of blocking, because the server's signals are
// handled here and the condition may depend on them. The condition is tested before the time, so
// one that already holds succeeds at once.
bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// What the client threads report: how many clients have the current message, and when the
// last one got it.
struct Arrivals
{
    // Written by the main thread before each message and read by the client threads, which ignore
    // events with any other id.
    std::atomic<qint64> textMessageId { 0 };
    std::atomic<int> count { 0 };
    std::atomic<std::int64_t> lastNanos { 0 };
};

// The clients of one thread, made and connected on that thread.
class ClientGroup : public QObject
{
public:
    ClientGroup(quint16 port, int firstIndex, int count, Arrivals* arrivals)
        : m_port(port)
        , m_firstIndex(firstIndex)
        , m_count(count)
        , m_arrivals(arrivals)
    { }

    // Must run on the group's own thread, as the sockets belong to the thread that creates them. A
    // failed connection is counted and the loop goes on with the next client.
    void connectAll()
    {
        for (int i = 0; i < m_count; ++i) {
            auto client = std::make_unique<TestProtocolClient>();
            if (!client->connectToServer(m_port, 30000)) {
                std::fprintf(stderr, "connect failed: %s\n", qPrintable(client->errorText()));
                ++failed;
                continue;
            }
            // Connected before the ping goes out, so that no reply or event can arrive unheard.
            QObject::connect(client.get(), &TestProtocolClient::messageReceived, this,
                [this](const QSharedPointer<NetworkMessage>& message) { onMessage(message); });
            // The ping tells the server which session this connection is for.
            client->send(client_server_protocol::TcpPingRequest(m_firstIndex + i, 0, 0));
            // The group takes ownership; otherwise the client would be destroyed at the end of
            // this loop round and its connection closed.
            m_clients.push_back(std::move(client));
        }
        // Says that every attempt is over, not that all succeeded; failed tells the two apart.
        connected = true;
    }

    std::atomic<bool> connected { false };
    std::atomic<int> failed { 0 };

private:
    void onMessage(const QSharedPointer<NetworkMessage>& message)
    {
        if (message->type() != NetworkMessageType::TextMessageCreatedEvent)
            return;
        const auto* event
            = static_cast<const client_server_protocol::TextMessageCreatedEvent*>(message.get());
        // An event left over from an earlier message must not count towards the current one.
        if (event->textMessage().textMessageId() != m_arrivals->textMessageId.load())
            return;
        const std::int64_t now = nowNanos();
        // Keeps the latest time across the threads. If another thread stores a value first, the
        // failed exchange reloads last: with now = 500 and a newly stored 700 the loop ends and
        // 700 stays, with 300 it tries again.
        std::int64_t last = m_arrivals->lastNanos.load();
        while (now > last && !m_arrivals->lastNanos.compare_exchange_weak(last, now)) { }
        // Raised only after lastNanos is up to date, so whoever sees the full count also sees the
        // final time.
        m_arrivals->count.fetch_add(1);
        // Keep the clients' memory flat over the iterations.
        static_cast<TestProtocolClient*>(sender())->clearMessages();
    }

    quint16 m_port;
    int m_firstIndex;
    int m_count;
    // Shared by all groups and not owned; it has to outlive the client threads.
    Arrivals* m_arrivals;
    std::vector<std::unique_ptr<TestProtocolClient>> m_clients;
};

void BM_EngineEventToLastOfSessions(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const test_support::TestCertificate& certificate = test_support::TestCertificate::instance();
    engine_test::EngineTestStack stack;
    Engine* engine = stack.engine();

    QList<qint64> userIds;
    QList<UserToRoomRelation> relations;
    // Taken ahead of the users because each relation built in the loop already needs the room's
    // id.
    const qint64 roomId = engine->roomEngine()->nextRoomId();
    for (int i = 0; i < kSessionCount; ++i) {
        const qint64 userId = engine->userEngine()->nextUserId();
        engine->userEngine()->createUser(User(userId, QStringLiteral("user%1").arg(i), QString(),
            UserStatus::Active, false, UserProperties(), 1, 1));
        userIds.append(userId);
        relations.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
    }
    engine->roomEngine()->createRoom(
        Room(roomId, RoomType::Public, QStringLiteral("all"), RoomProperties(), 1, 1),
        UserToRoomRelationSet(relations));
    stack.endPass();

    // Port 0 lets the system pick a free port. The real one is asked for after the listeners have
    // started, and the clients connect to that.
    auto server = std::make_unique<OrlimoServer>(
        OrlimoServerConfig(HostPort(QStringLiteral("127.0.0.1"), 0),
            SslArgs(certificate.certificatePath, certificate.keyPath, QString()), false,
            stack.databaseFilePathName() + QStringLiteral(".attachments"), 1800, 604800),
        engine, nullptr);
    server->restartTcpUdpListeners();
    const quint16 port = server->currentlyListeningHostPort().m_port;

    std::vector<UserSession*> sessions;
    // Created in the order of userIds, so that an index into sessions is also the request id that
    // a client sends in its ping.
    for (const qint64 userId : userIds) {
        sessions.push_back(server->userSessionPool()->createUserSession(userId,
            UserSessionUtil::generateUserSessionId(), ClientType::Windows, QString(), QString(),
            QByteArray(), false));
    }
    // A plain int is enough: the handler has the server as its context object and so runs on this
    // thread, inside spinUntil().
    int bound = 0;
    QObject::connect(server.get(), &OrlimoServer::networkMessage, server.get(),
        [&](const NetworkMessage& message, TcpConnection* connection) {
            const auto* ping
                = dynamic_cast<const client_server_protocol::TcpPingRequest*>(&message);
            // The cast yields null for other kinds of message, and the range check protects the
            // index into sessions.
            if (!ping || ping->requestId() < 0 || ping->requestId() >= kSessionCount)
                return;
            connection->setClientProtocolVersion(1);
            connection->setUserSessionId(sessions[std::size_t(ping->requestId())]->userSessionId());
            ++bound;
        });

    Arrivals arrivals;
    std::vector<std::unique_ptr<QThread>> threads;
    std::vector<ClientGroup*> groups;
    const int perThread = kSessionCount / kClientThreadCount;
    for (int t = 0; t < kClientThreadCount; ++t) {
        auto thread = std::make_unique<QThread>();
        auto* group = new ClientGroup(port, t * perThread, perThread, &arrivals);
        // Moving works because the group has no parent. From here on its slots run on the new
        // thread.
        group->moveToThread(thread.get());
        // Deletes the group as its thread ends, and with it the clients it owns.
        QObject::connect(thread.get(), &QThread::finished, group, &QObject::deleteLater);
        thread->start();
        // The group lives on another thread, so the call is queued there and this thread goes on
        // at once to start the next group.
        QMetaObject::invokeMethod(group, [group] { group->connectAll(); });
        groups.push_back(group);
        threads.push_back(std::move(thread));
    }
    // Also stops waiting when each group has finished with at least one failure. The check of
    // bound below then turns that into an error.
    const bool ready = spinUntil(
        [&] {
            return bound == kSessionCount
                || std::all_of(groups.begin(), groups.end(),
                    [](ClientGroup* g) { return g->connected.load() && g->failed.load() > 0; });
        },
        300000);
    // There is no return here: after SkipWithError() the timed loop is not entered, and the
    // threads and the server are still shut down in order below.
    if (!ready || bound != kSessionCount) {
        state.SkipWithError("not every client connected and bound");
    }

    std::vector<double> latenciesMicros;
    // The part spent inside the engine call: storing the message and handing a copy of the
    // event to every connection's worker thread.
    std::vector<double> callMicros;
    TextMessageEngine* textMessages = engine->textMessageEngine();
    for (auto _ : state) {
        const qint64 textMessageId = textMessages->nextTextMessageId();
        // Set before the message is created, since events can reach clients while
        // createTextMessage() is still running. Set later, those arrivals would be ignored and the
        // count would stay short.
        arrivals.textMessageId = textMessageId;
        arrivals.count = 0;
        arrivals.lastNanos = 0;
        const std::int64_t start = nowNanos();
        textMessages->createTextMessage(
            TextMessage(textMessageId, userIds.first(), roomId, 0, TextMessageType::Regular,
                TextMarkupType::TextPlain, QStringLiteral("hello"), TextMessageProperties(), 1, 1));
        // Taken as soon as the call returns, so it excludes the wait for the clients.
        callMicros.push_back(double(nowNanos() - start) / 1000.0);
        if (!spinUntil([&] { return arrivals.count.load() == kSessionCount; }, 60000)) {
            state.SkipWithError("an event did not reach every client");
            break;
        }
        // The end is the time noted by the last client, not the moment spinUntil() notices it, so
        // the polling here adds nothing to the latency.
        latenciesMicros.push_back(double(arrivals.lastNanos.load() - start) / 1000.0);
        // Manual time is given in seconds: 2,500,000 ns is recorded as 2500 in the list above and
        // as 0.0025 here.
        state.SetIterationTime(double(arrivals.lastNanos.load() - start) / 1e9);
    }
    // Sorts its own copy and picks by rank: of 200 values, 0.50 takes index 100 and 0.99 index
    // 198. The min keeps q = 1 inside the vector. The values must not be empty, which the check
    // below ensures.
    const auto percentile = [](std::vector<double> values, double q) {
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
    };
    if (!latenciesMicros.empty()) {
        state.counters["p50_us"] = percentile(latenciesMicros, 0.50);
        state.counters["p99_us"] = percentile(latenciesMicros, 0.99);
        state.counters["call_p50_us"] = percentile(callMicros, 0.50);
        state.counters["sessions"] = kSessionCount;
    }

    // The clients go before the server they are connected to. The wait matters because a QThread
    // must not be destroyed while it runs, and because the groups still point to arrivals.
    for (auto& thread : threads) {
        thread->quit();
        thread->wait();
    }
    // Destroyed explicitly while the engine it was given, which belongs to stack, is still alive.
    server.reset();
}

// A fixed iteration count keeps the library from calling the function repeatedly to find one,
// which would repeat the whole set-up of users and connections.
BENCHMARK(BM_EngineEventToLastOfSessions)
    ->Iterations(kIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
