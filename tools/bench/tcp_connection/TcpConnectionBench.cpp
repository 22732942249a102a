// Ping round trips through the real transport: TLS clients on threads of their own, the
// listener and the connection pool on the main thread answering every TcpPingRequest with a
// TcpPingResponse, the sockets served by the TCP worker threads. And the memory an idle TLS
// connection costs the server, with the clients in a separate process. And the round trips of
// a client whose worker thread also serves a client that keeps asking for a large answer.

#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "qtaux_network/src/TcpListener.h"
#include "serialization/src/DataFrame.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "test_support/src/TestCertificate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <vector>

using client_server_protocol::HandshakeRequest;
using client_server_protocol::NetworkMessage;
using client_server_protocol::TcpPingRequest;
using client_server_protocol::TcpPingResponse;

namespace {

constexpr int kConnectionCount = 100;
constexpr int kClientThreadCount = 4;

bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Resident bytes after the allocator has given back what it holds free, so that what is left
// is what the connections keep, not what their handshakes once needed.
qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : 0;
}

// The server side: listener and pool on the main thread; every ping is answered.
class PingServer
{
public:
    PingServer()
    {
        const test_support::TestCertificate& certificate
            = test_support::TestCertificate::instance();
        m_listener = std::make_unique<TcpListener>(HostPort(QStringLiteral("127.0.0.1"), 0),
            certificate.certificate, certificate.key, nullptr);
        m_listener->setMaxUnclassifiedConnections(20000);
        m_pool = std::make_unique<TcpConnectionPool>(nullptr);
        QObject::connect(m_listener.get(), &TcpListener::newDataFrameConnection, m_pool.get(),
            &TcpConnectionPool::createConnection);
        QObject::connect(m_pool.get(), &TcpConnectionPool::networkMessage, m_pool.get(),
            [](const NetworkMessage& message, TcpConnection* connection) {
                if (const auto* ping = dynamic_cast<const TcpPingRequest*>(&message)) {
                    connection->sendToClientWithDeletion(new TcpPingResponse(
                        ping->requestId(), ping->clientTimestampUtcInMillis(), 0));
                }
            });
    }
    ~PingServer()
    {
        m_listener.reset();
        m_pool.reset();
        TcpConnectionPool::stopWorkerThreads();
    }
    quint16 port() const { return m_listener->serverPort(); }
    int connectionCount() const { return m_pool->connectionCount(); }
    TcpConnectionPool* pool() const { return m_pool.get(); }

private:
    std::unique_ptr<TcpListener> m_listener;
    std::unique_ptr<TcpConnectionPool> m_pool;
};

// Shared by the client threads: how many pings may still be sent and how many were answered.
struct PingBudget
{
    std::atomic<qint64> toSend { 0 };
    std::atomic<qint64> answered { 0 };
    std::atomic<int> connected { 0 };
};

// Clients of one client thread; each keeps one ping in flight while the budget lasts.
class PingClients : public QObject
{
public:
    PingClients(quint16 port, int count, PingBudget* budget)
        : m_port(port)
        , m_count(count)
        , m_budget(budget)
    { }

    void connectAll()
    {
        const test_support::TestCertificate& certificate
            = test_support::TestCertificate::instance();
        for (int i = 0; i < m_count; ++i) {
            auto* socket = new QSslSocket(this);
            QSslConfiguration configuration = socket->sslConfiguration();
            configuration.setCaCertificates({ certificate.certificate });
            socket->setSslConfiguration(configuration);
            m_buffers.emplace_back();
            QByteArray* buffer = &m_buffers.back();
            connect(socket, &QSslSocket::encrypted, this, [this, socket] {
                // The first frame makes the listener hand the socket to the pool.
                socket->write(m_idleFrame);
                ++m_budget->connected;
            });
            connect(socket, &QIODevice::readyRead, this,
                [this, socket, buffer] { onReadyRead(socket, buffer); });
            socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
            m_sockets.push_back(socket);
        }
    }

    void startRound()
    {
        for (QSslSocket* socket : m_sockets) {
            sendIfBudget(socket);
        }
    }

private:
    void sendIfBudget(QSslSocket* socket)
    {
        if (m_budget->toSend.fetch_sub(1) > 0) {
            socket->write(m_pingFrame);
        }
    }

    void onReadyRead(QSslSocket* socket, QByteArray* buffer)
    {
        buffer->append(socket->readAll());
        for (;;) {
            const DataFrame frame = DataFrame::readFrom(buffer, DataFrame::MaxDataSize);
            if (frame.isNull()) {
                break;
            }
            ++m_budget->answered;
            sendIfBudget(socket);
        }
    }

    quint16 m_port;
    int m_count;
    PingBudget* m_budget;
    std::vector<QSslSocket*> m_sockets;
    std::deque<QByteArray> m_buffers;
    const QByteArray m_pingFrame
        = DataFrame(TcpPingRequest(1, 1, 0).toByteArray(false)).toByteArray();
    // A message that is answered by nothing: it only opens the connection.
    const QByteArray m_idleFrame
        = DataFrame(TcpPingResponse(1, 1, 1).toByteArray(false)).toByteArray();
};

// The request id of the ping that the large-answer benchmark answers with a page list too.
constexpr int kLargeAnswerPingId = 2;

// One client on a thread of its own: either it asks for the large answer again each time it has
// one, or it keeps one ping in flight while the other asks, and records every round trip.
class LargeAnswerNeighbour : public QObject
{
public:
    LargeAnswerNeighbour(quint16 port, bool isAskingForLargeAnswers, std::atomic<int>* largeAnswers)
        : m_port(port)
        , m_isAskingForLargeAnswers(isAskingForLargeAnswers)
        , m_largeAnswers(largeAnswers)
    { }

    void connectToServer()
    {
        m_socket = new QSslSocket(this);
        QSslConfiguration configuration = m_socket->sslConfiguration();
        configuration.setCaCertificates({ test_support::TestCertificate::instance().certificate });
        m_socket->setSslConfiguration(configuration);
        connect(m_socket, &QSslSocket::encrypted, this, [this] {
            if (m_isAskingForLargeAnswers) {
                const HandshakeRequest handshake(1, 5,
                    HostPort(QStringLiteral("127.0.0.1"), m_port),
                    FlatSet<short> { short(client_server_protocol::NetworkMessageType::
                            NetworkMessageWithCompressedArgsDataMark) });
                m_socket->write(DataFrame(handshake.toByteArray(false)).toByteArray());
            }
            m_socket->write(m_idleFrame);
        });
        connect(m_socket, &QIODevice::readyRead, this, [this] { onReadyRead(); });
        m_socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
    }

    void startRound(int wantedLargeAnswers)
    {
        m_wantedLargeAnswers = wantedLargeAnswers;
        send();
    }

    std::mutex mutex;
    // Guarded by mutex.
    std::vector<qint64> roundTripNanos;

private:
    void send()
    {
        m_sentAt.start();
        m_socket->write(m_isAskingForLargeAnswers ? m_largeRequestFrame : m_pingFrame);
    }

    void onReadyRead()
    {
        m_buffer.append(m_socket->readAll());
        for (;;) {
            const DataFrame frame = DataFrame::readFrom(&m_buffer, DataFrame::MaxDataSize);
            if (frame.isNull()) {
                break;
            }
            if (m_isAskingForLargeAnswers) {
                if (frame.data().size() > (1 << 20)
                    && m_largeAnswers->fetch_add(1) + 1 < m_wantedLargeAnswers) {
                    send();
                }
                continue;
            }
            {
                const std::lock_guard lock(mutex);
                roundTripNanos.push_back(m_sentAt.nsecsElapsed());
            }
            if (m_largeAnswers->load() < m_wantedLargeAnswers) {
                send();
            }
        }
    }

    quint16 m_port;
    bool m_isAskingForLargeAnswers;
    std::atomic<int>* m_largeAnswers;
    int m_wantedLargeAnswers = 0;
    QSslSocket* m_socket = nullptr;
    QByteArray m_buffer;
    QElapsedTimer m_sentAt;
    const QByteArray m_pingFrame
        = DataFrame(TcpPingRequest(1, 1, 0).toByteArray(false)).toByteArray();
    const QByteArray m_largeRequestFrame
        = DataFrame(TcpPingRequest(kLargeAnswerPingId, 1, 0).toByteArray(false)).toByteArray();
    const QByteArray m_idleFrame
        = DataFrame(TcpPingResponse(1, 1, 1).toByteArray(false)).toByteArray();
};

// What a client waits for its pings while a neighbour on its worker thread is sent the page list
// of a room with 10 million messages (49,981 pages of random digests, 2.4 MB, 1.4 MB compressed)
// again and again: the encoding of each must not hold the thread.
void BM_PingBesideLargeAnswers(benchmark::State& state)
{
    TcpConnectionPool::stopWorkerThreads();
    TcpConnectionPool::setWorkerThreadCount(1);
    QList<EntityPage> pages;
    QRandomGenerator random(65);
    for (qint64 page = 0; page < 49981; ++page) {
        QByteArray digest(20, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(digest.data()), 5);
        pages.append(EntityPage(page * 200 + 1, page * 200 + 200, digest));
    }
    const EntityPageList pageList(pages);
    {
        PingServer server;
        QObject::connect(server.pool(), &TcpConnectionPool::networkMessage, server.pool(),
            [&pageList](const NetworkMessage& message, TcpConnection* connection) {
                const auto* ping = dynamic_cast<const TcpPingRequest*>(&message);
                if (ping && ping->requestId() == kLargeAnswerPingId) {
                    if (connection->userSessionId().isEmpty()) {
                        connection->setUserSessionId(QByteArray(32, 's'));
                    }
                    connection->sendToClientWithDeletion(
                        new client_server_protocol::TextMessagePagesResponse(1, 7, pageList));
                }
            });
        constexpr int kLargeAnswersPerIteration = 20;
        std::atomic<int> largeAnswers { 0 };
        QThread threads[2];
        LargeAnswerNeighbour* neighbours[2];
        for (int n = 0; n < 2; ++n) {
            neighbours[n] = new LargeAnswerNeighbour(server.port(), n == 0, &largeAnswers);
            neighbours[n]->moveToThread(&threads[n]);
            QObject::connect(&threads[n], &QThread::finished, neighbours[n], &QObject::deleteLater);
            threads[n].start();
            LargeAnswerNeighbour* neighbour = neighbours[n];
            QMetaObject::invokeMethod(neighbour, [neighbour] { neighbour->connectToServer(); });
        }
        if (!spinUntil([&] { return server.connectionCount() == 2; }, 60000)) {
            state.SkipWithError("the clients did not connect");
        }
        for (auto _ : state) {
            largeAnswers = 0;
            for (LargeAnswerNeighbour* neighbour : neighbours) {
                QMetaObject::invokeMethod(
                    neighbour, [neighbour] { neighbour->startRound(kLargeAnswersPerIteration); });
            }
            if (!spinUntil(
                    [&] { return largeAnswers.load() >= kLargeAnswersPerIteration; }, 120000)) {
                state.SkipWithError("the large answers did not come");
                break;
            }
        }
        std::vector<qint64> all;
        {
            const std::lock_guard lock(neighbours[1]->mutex);
            all = neighbours[1]->roundTripNanos;
        }
        for (QThread& thread : threads) {
            thread.quit();
            thread.wait();
        }
        std::sort(all.begin(), all.end());
        if (!all.empty()) {
            state.counters["pings"] = double(all.size());
            state.counters["ping_p99_ms"] = double(all[all.size() * 99 / 100]) / 1e6;
            state.counters["ping_max_ms"] = double(all.back()) / 1e6;
            // One per large answer would stand out here, however short the rest.
            state.counters["ping_top20_ms"]
                = double(all[all.size() - std::min<size_t>(all.size(), 20)]) / 1e6;
        }
    }
}

BENCHMARK(BM_PingBesideLargeAnswers)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TcpPingRoundTrips(benchmark::State& state)
{
    const int workerThreads
        = state.range(0) > 0 ? int(state.range(0)) : QThread::idealThreadCount();
    TcpConnectionPool::stopWorkerThreads();
    TcpConnectionPool::setWorkerThreadCount(workerThreads);
    {
        PingServer server;
        PingBudget budget;
        std::vector<std::unique_ptr<QThread>> threads;
        std::vector<PingClients*> groups;
        for (int t = 0; t < kClientThreadCount; ++t) {
            auto thread = std::make_unique<QThread>();
            auto* group
                = new PingClients(server.port(), kConnectionCount / kClientThreadCount, &budget);
            group->moveToThread(thread.get());
            QObject::connect(thread.get(), &QThread::finished, group, &QObject::deleteLater);
            thread->start();
            QMetaObject::invokeMethod(group, [group] { group->connectAll(); });
            groups.push_back(group);
            threads.push_back(std::move(thread));
        }
        if (!spinUntil([&] { return server.connectionCount() == kConnectionCount; }, 60000)) {
            state.SkipWithError("the clients did not connect");
        }
        constexpr qint64 kRoundTripsPerIteration = 20000;
        for (auto _ : state) {
            budget.answered = 0;
            budget.toSend = kRoundTripsPerIteration;
            for (PingClients* group : groups) {
                QMetaObject::invokeMethod(group, [group] { group->startRound(); });
            }
            if (!spinUntil(
                    [&] { return budget.answered.load() >= kRoundTripsPerIteration; }, 120000)) {
                state.SkipWithError("the answers did not come");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * kRoundTripsPerIteration);
        state.counters["worker_threads"] = workerThreads;
        for (auto& thread : threads) {
            thread->quit();
            thread->wait();
        }
    }
}

BENCHMARK(BM_TcpPingRoundTrips)
    ->ArgName("worker_threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0) // all: QThread::idealThreadCount()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Idle TLS connections opened by a separate process, so that only the server's share is counted.
const char kIdleClientsScript[] = R"PY(
import select, socket, ssl, sys, time
port, count, ca, frame = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], bytes.fromhex(sys.argv[4])
context = ssl.create_default_context(cafile=ca)
held = []
last = time.time()
def keep_alive():
    # The server ends a connection that sends nothing for 45 s.
    global last
    for tls in held:
        tls.sendall(frame)
    last = time.time()
for i in range(count):
    raw = socket.create_connection(("127.0.0.1", port))
    tls = context.wrap_socket(raw, server_hostname="127.0.0.1")
    tls.sendall(frame)
    held.append(tls)
    if time.time() - last > 15:
        keep_alive()
print("connected", flush=True)
while True:
    ready, _, _ = select.select([sys.stdin], [], [], 15)
    if ready and not sys.stdin.read(1):
        break
    keep_alive()
)PY";

void BM_MemoryPerIdleTlsConnection(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        PingServer server;
        // The worker threads, the TLS context and the allocator's first arenas are not per
        // connection: a first small batch makes them before the baseline is read.
        const test_support::TestCertificate& certificate
            = test_support::TestCertificate::instance();
        const QString idleFrame = QString::fromLatin1(
            DataFrame(TcpPingResponse(1, 1, 1).toByteArray(false)).toByteArray().toHex());
        QProcess warmUp;
        warmUp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        warmUp.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"), QString::fromLatin1(kIdleClientsScript),
                QString::number(server.port()), QStringLiteral("50"), certificate.certificatePath,
                idleFrame });
        spinUntil([&] { return server.connectionCount() == 50; }, 60000);
        const qint64 before = residentBytes();

        QProcess clients;
        clients.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        clients.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"), QString::fromLatin1(kIdleClientsScript),
                QString::number(server.port()), QString::number(count), certificate.certificatePath,
                idleFrame });
        // Once the clients hold their connections, the server has all it will get: the
        // listener may have closed some that it could not classify in time on a loaded machine.
        spinUntil([&] { return clients.canReadLine() || clients.state() == QProcess::NotRunning; },
            900000);
        int held = -1;
        while (held != server.connectionCount()) {
            held = server.connectionCount();
            spinUntil([] { return false; }, 2000);
        }
        const int measured = held - 50;
        if (measured <= 0) {
            state.SkipWithError("the idle clients did not connect");
        }
        state.counters["connections_asked"] = count;
        const qint64 after = residentBytes();
        state.counters["connections"] = measured;
        state.counters["bytes_per_connection"] = double(after - before) / qMax(1, measured);
        clients.closeWriteChannel();
        warmUp.closeWriteChannel();
        clients.waitForFinished(60000);
        warmUp.waitForFinished(60000);
        spinUntil([&] { return server.connectionCount() == 0; }, 60000);
    }
}

BENCHMARK(BM_MemoryPerIdleTlsConnection)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

// Only failures reach the console: a line per connection would measure the logger.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(text));
    }
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler(quietMessageHandler);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TcpConnectionPool::stopWorkerThreads();
    return 0;
}
