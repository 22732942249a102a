// Many clients send random mixes of pipelined requests to the real server binary (page lists
// and checksums at random page sizes, messages, large answers), read slowly, and leave in the
// middle of their requests, while the database behind the server refuses writes and fails its
// COMMITs. Every request is answered or its connection closed by the server, nothing
// acknowledged is lost, nothing that was served or stored belongs to a lost pass, and the
// server goes back to idle once the clients stop.
//
// ORLIMO_LIVENESS_SECONDS sets how long the clients run (45 by default), ORLIMO_LIVENESS_SEED
// the seed of every random choice (a new one each run, printed either way).

#include "app/tests/SecondConnection.h"
#include "app/tests/ServerProcess.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesResponse.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <iostream>
#include <limits>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using namespace client_server_protocol;
using app_test::PinnedClient;
using app_test::ServerProcess;

constexpr int kLiveClients = 16;
constexpr int kPagedMessages = 3000;
constexpr int kLongMessages = 12;
constexpr int kLongMessageSize = 60 * 1000;
constexpr int kMaxPageSize = 12;
constexpr int kMaxBurst = 12;
/// A request that a connection still open has not had answered after this long counts as
/// hanging: far beyond any answer of this test's sizes on a loaded machine.
constexpr qint64 kHangMillis = 60 * 1000;
/// What the server may spend of a core once the clients are gone.
constexpr double kIdleCoreShare = 0.1;

int envOr(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

/// The server's CPU time so far, user and system, in seconds; -1 when it cannot be read.
double cpuSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = file.readAll();
    // The fields after the command name, which may hold blanks, start after its ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong())
        / double(sysconf(_SC_CLK_TCK));
}

/// The test's own connection to the server's database, to make it fail behind its back.
class FaultInjector : public app_test::SecondConnection
{
public:
    explicit FaultInjector(const QString& storageDir)
        : SecondConnection(storageDir, QStringLiteral("liveness faults"), 60000)
    { }

    /// Messages whose text starts with "poison " are refused by a trigger; those starting with
    /// "dangle " leave a dangling deferred reference, so that the COMMIT of their pass fails.
    void armTextTriggers()
    {
        exec(QStringLiteral("CREATE TRIGGER LIVENESS_POISON BEFORE INSERT ON TEXT_MESSAGE WHEN "
                            "CAST(NEW.TEXT_MESSAGE_TEXT AS TEXT) LIKE 'poison %' BEGIN SELECT "
                            "RAISE(ABORT, 'refused'); END"));
        exec(QStringLiteral("CREATE TABLE LIVENESS_DANGLING (ROOM_ID INTEGER REFERENCES ROOM "
                            "(ROOM_ID) DEFERRABLE INITIALLY DEFERRED)"));
        exec(QStringLiteral("CREATE TRIGGER LIVENESS_DANGLE AFTER INSERT ON TEXT_MESSAGE WHEN "
                            "CAST(NEW.TEXT_MESSAGE_TEXT AS TEXT) LIKE 'dangle %' BEGIN INSERT "
                            "INTO LIVENESS_DANGLING VALUES (-1); END"));
    }

    /// Every message is refused, and the library's whole transaction rolled back with it, as a
    /// full disk does.
    void setRefusingEverything(bool refusing)
    {
        exec(refusing ? QStringLiteral("CREATE TRIGGER LIVENESS_FULL BEFORE INSERT ON "
                                       "TEXT_MESSAGE BEGIN SELECT RAISE(ROLLBACK, 'full'); END")
                      : QStringLiteral("DROP TRIGGER LIVENESS_FULL"));
    }
};

/// What every client saw, and what the run counts.
struct Ledger
{
    QHash<qint64, QString> acknowledged;
    QHash<qint64, QString> served;
    QStringList hangs;
    qint64 requests = 0;
    qint64 answers = 0;
    qint64 closesByServer = 0;
    qint64 leavesMidRequest = 0;
    qint64 slowReads = 0;
    qint64 poisonSends = 0;
    qint64 dangleSends = 0;
    qint64 refusingWindows = 0;
};

/// Rooms of all clients: a room of many messages and one of long ones. Each client also has a
/// room of its own, so that a lost pass closes the connections of the rooms it wrote to, not
/// all of them.
struct Rooms
{
    qint64 paged = 0;
    qint64 longTexts = 0;
    FlatSet<qint64> longIds;
    QList<qint64> own;
};

const QString kLiveUserPassword = QStringLiteral("Liveness-Horse-42");

QString userName(int index) { return QStringLiteral("liveness%1").arg(index); }

/// One connection of one client: it sends bursts of pipelined requests and keeps those not
/// answered yet.
class LiveClient
{
public:
    enum class Kind { Login, Ping, Pages, Checksums, Send, ById, Latest };

    /// The client of the user of the index; one connection of it, the generation-th.
    LiveClient(QSslCertificate* pinned, int index, int generation)
        : m_client(pinned)
        , m_index(index)
        , m_generation(generation)
    { }

    int index() const { return m_index; }

    /// Connects and asks to log in; the answer comes with a later take().
    bool start(quint16 port, const QString& name, const QString& password)
    {
        if (!m_client.connectAndHandshake(port))
            return false;
        m_client.client().send(
            LoginRequest(kLoginRequestId, name, password, ClientType::Windows, QString(), true));
        Pending login;
        login.kind = Kind::Login;
        login.sentAt.start();
        m_pending.insert(kLoginRequestId, login);
        return true;
    }

    bool isLoggedIn() const { return m_isLoggedIn; }

    /// Pings as real clients do, so that only what the server owes a client can end its
    /// connection, never the client's silence.
    void keepAlive(Ledger* ledger)
    {
        if (!m_isOpen || !m_isLoggedIn
            || (m_pingClock.isValid() && m_pingClock.elapsed() < kPingMillis))
            return;
        m_pingClock.start();
        const int requestId = ++m_lastRequestId;
        m_client.client().send(TcpPingRequest(requestId, QDateTime::currentMSecsSinceEpoch(), 0));
        Pending ping;
        ping.kind = Kind::Ping;
        ping.sentAt.start();
        m_pending.insert(requestId, ping);
        ++ledger->requests;
    }

    tcp_connection_test::TestProtocolClient& client() { return m_client.client(); }
    bool isOpen() const { return m_isOpen; }
    bool isPaused() const { return m_pauseMillis > 0; }
    qsizetype pendingCount() const { return m_pending.size(); }

    /// Takes what arrived, and notes when the server has closed the connection.
    void take(Ledger* ledger)
    {
        for (const QSharedPointer<NetworkMessage>& message : m_client.client().messages()) {
            if (const auto event = message.dynamicCast<TextMessageCreatedEvent>()) {
                serve(ledger, event->textMessage());
                continue;
            }
            const auto response = message.dynamicCast<Response>();
            if (!response || !m_pending.contains(response->requestId()))
                continue;
            const Pending pending = m_pending.take(response->requestId());
            ++ledger->answers;
            if (const auto login = message.dynamicCast<LoginResponse>()) {
                EXPECT_EQ(login->status(), LoginResponseStatus::Success);
                m_isLoggedIn = login->status() == LoginResponseStatus::Success;
            } else if (const auto created = message.dynamicCast<CreateTextMessageResponse>()) {
                if (!created->error().hasError() && created->createdTextMessageId() > 0)
                    ledger->acknowledged.insert(created->createdTextMessageId(), pending.text);
            } else if (const auto byId = message.dynamicCast<TextMessagesResponse>()) {
                for (const TextMessage& textMessage : byId->textMessages().list())
                    serve(ledger, textMessage);
            } else if (const auto latest
                = message.dynamicCast<LatestTextMessagesInRoomResponse>()) {
                for (const TextMessage& textMessage : latest->textMessages().list())
                    serve(ledger, textMessage);
            }
        }
        // Large answers add up over a run.
        m_client.client().clearMessages();
        if (m_isOpen && !m_client.client().isConnected()) {
            m_isOpen = false;
            ++ledger->closesByServer;
        }
        if (isPaused() && m_pauseClock.elapsed() >= m_pauseMillis)
            resumeReading();
    }

    /// A request of this open connection, not paused, that waits too long; empty if none.
    QString hangingRequest() const
    {
        if (!m_isOpen || isPaused())
            return QString();
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            if (it->sentAt.elapsed() - m_pausedMillisInAll > kHangMillis)
                return QStringLiteral("client %1.%2 request %3 (%4) waits %5 ms")
                    .arg(m_index)
                    .arg(m_generation)
                    .arg(it.key())
                    .arg(QLatin1String(kindName(it->kind)))
                    .arg(it->sentAt.elapsed());
        }
        return QString();
    }

    /// One write of 1 to kMaxBurst random requests; then, now and then, a slow read of the
    /// answers or a departure before they come.
    void sendBurst(QRandomGenerator& random, const Rooms& rooms, Ledger* ledger)
    {
        std::vector<std::unique_ptr<NetworkMessage>> burst;
        const int size = 1 + int(random.bounded(kMaxBurst));
        for (int i = 0; i < size; ++i) {
            const int requestId = ++m_lastRequestId;
            const qint32 pageSize = 1 + qint32(random.bounded(kMaxPageSize));
            const int roll = int(random.bounded(100));
            Pending pending;
            if (roll < 32) {
                pending.kind = Kind::Pages;
                const qint64 roomId = random.bounded(2) ? rooms.paged : rooms.own.at(m_index);
                burst.push_back(
                    std::make_unique<TextMessagePagesRequest>(requestId, roomId, pageSize));
            } else if (roll < 50) {
                pending.kind = Kind::Checksums;
                burst.push_back(
                    std::make_unique<TextMessageSummaryChecksumsRequest>(requestId, pageSize));
            } else if (roll < 88) {
                pending.kind = Kind::Send;
                pending.text = sendText(random, requestId, ledger);
                const qint64 roomId = random.bounded(5) == 0 ? rooms.paged : rooms.own.at(m_index);
                burst.push_back(std::make_unique<CreateTextMessageRequest>(requestId, roomId, 0,
                    TextMessageType::Regular, TextMarkupType::TextPlain, pending.text,
                    QByteArray()));
            } else if (roll < 94) {
                pending.kind = Kind::ById;
                burst.push_back(std::make_unique<TextMessagesRequest>(requestId, rooms.longIds));
            } else {
                pending.kind = Kind::Latest;
                burst.push_back(std::make_unique<LatestTextMessagesInRoomRequest>(
                    requestId, random.bounded(2) ? rooms.longTexts : rooms.paged, 0, 100));
            }
            pending.sentAt.start();
            m_pending.insert(requestId, pending);
        }
        QList<const NetworkMessage*> messages;
        for (const auto& message : burst)
            messages.append(message.get());
        m_client.client().sendInOneWrite(messages);
        ledger->requests += size;

        const int roll = int(random.bounded(100));
        if (roll < 3) {
            // Gone in the middle of its requests: nothing of them is owed to it any more.
            leave();
            ++ledger->leavesMidRequest;
        } else if (roll < 11) {
            m_pauseMillis = 200 + int(random.bounded(1800));
            m_pausedMillisInAll += m_pauseMillis;
            m_pauseClock.start();
            m_client.client().setReadingPaused(true);
            ++ledger->slowReads;
        }
    }

    void resumeReading()
    {
        m_pauseMillis = 0;
        m_client.client().setReadingPaused(false);
    }

    /// Every request answered, or the connection closed by the server.
    bool isSettled() const { return !m_isOpen || m_pending.isEmpty(); }

    void leave()
    {
        m_client.client().disconnectFromServer();
        m_isOpen = false;
        m_pending.clear();
    }

private:
    struct Pending
    {
        Kind kind = Kind::Pages;
        QString text;
        QElapsedTimer sentAt;
    };

    static const char* kindName(Kind kind)
    {
        static const char* const names[]
            = { "login", "ping", "page list", "checksums", "send", "long messages", "latest" };
        return names[int(kind)];
    }

    static void serve(Ledger* ledger, const TextMessage& textMessage)
    {
        ledger->served.insert(textMessage.textMessageId(), textMessage.text());
    }

    QString sendText(QRandomGenerator& random, int requestId, Ledger* ledger) const
    {
        const QString body = QStringLiteral("client %1.%2 request %3 %4")
                                 .arg(m_index)
                                 .arg(m_generation)
                                 .arg(requestId)
                                 .arg(QString(int(random.bounded(2000)), QLatin1Char('x')));
        const int roll = int(random.bounded(100));
        if (roll < 3) {
            ++ledger->poisonSends;
            return QStringLiteral("poison ") + body;
        }
        if (roll < 6) {
            ++ledger->dangleSends;
            return QStringLiteral("dangle ") + body;
        }
        return QStringLiteral("liveness ") + body;
    }

    PinnedClient m_client;
    int m_index;
    int m_generation;
    bool m_isOpen = true;
    static constexpr int kLoginRequestId = 2;
    /// Below the server's time-out for a silent connection (45 s), as real clients ping.
    static constexpr qint64 kPingMillis = 10000;
    QElapsedTimer m_pingClock;
    bool m_isLoggedIn = false;
    int m_lastRequestId = 100;
    QHash<int, Pending> m_pending;
    QElapsedTimer m_pauseClock;
    int m_pauseMillis = 0;
    qint64 m_pausedMillisInAll = 0;
};

/// Creates a room and fills it; the ids of the messages.
QList<qint64> seedRoom(PinnedClient& admin, const QString& name, int count, int textSize,
    int firstRequestId, qint64* roomId)
{
    admin.client().send(CreatePublicRoomRequest(firstRequestId, name));
    const auto room = admin.client().waitFor<CreatePublicRoomResponse>(
        NetworkMessageType::CreatePublicRoomResponse, 20000);
    EXPECT_TRUE(room);
    if (!room)
        return {};
    *roomId = room->createdRoomId();
    QList<qint64> ids;
    int sent = 0;
    int requestId = firstRequestId;
    test_support::waitUntil(
        [&] {
            while (sent < count && sent - ids.size() < 32) {
                ++sent;
                const QString text = QStringLiteral("seed %1 %2 ").arg(name).arg(sent)
                    + QString(textSize, QLatin1Char('s'));
                admin.client().send(CreateTextMessageRequest(++requestId, *roomId, 0,
                    TextMessageType::Regular, TextMarkupType::TextPlain, text, QByteArray()));
            }
            while (auto created = admin.client().waitFor<CreateTextMessageResponse>(
                       NetworkMessageType::CreateTextMessageResponse, 0)) {
                ids.append(created->createdTextMessageId());
            }
            return ids.size() == count;
        },
        120000);
    EXPECT_EQ(ids.size(), count);
    return ids;
}

TEST(LivenessTest, EveryRequestEndsInAnAnswerOrACloseWhileTheStorageFails)
{
    const int seconds = envOr("ORLIMO_LIVENESS_SECONDS", 45);
    const quint32 seed = quint32(envOr("ORLIMO_LIVENESS_SEED",
        int(QRandomGenerator::global()->bounded(std::numeric_limits<int>::max()))));
    std::cout << "liveness seed=" << seed << " seconds=" << seconds << std::endl;
    RecordProperty("seed", int(seed));
    QRandomGenerator random(seed);

    test_support::TempDir storage;
    ServerProcess server(storage.path());
    const quint16 port = server.waitForPort();
    ASSERT_NE(port, 0) << server.output().toStdString();
    const QString password = app_test::readPasswordFile(storage.path());
    QSslCertificate pinned;

    QElapsedTimer setup;
    setup.start();
    Rooms rooms;
    {
        PinnedClient admin(&pinned);
        ASSERT_TRUE(admin.connectAndHandshake(port));
        ASSERT_EQ(
            admin.login(QStringLiteral("admin"), password)->status(), LoginResponseStatus::Success);
        ASSERT_EQ(
            seedRoom(admin, QStringLiteral("paged"), kPagedMessages, 20, 10, &rooms.paged).size(),
            kPagedMessages);
        const QList<qint64> longIds = seedRoom(admin, QStringLiteral("long texts"), kLongMessages,
            kLongMessageSize, 100000, &rooms.longTexts);
        ASSERT_EQ(longIds.size(), kLongMessages);
        for (const qint64 id : longIds)
            rooms.longIds.insert(id);
        int requestId = 200000;
        const auto ask = [&](const NetworkMessage& request, NetworkMessageType::Value type) {
            admin.client().send(request);
            return admin.client().waitForMessage(type, 30000).dynamicCast<Response>();
        };
        for (int i = 0; i < kLiveClients; ++i) {
            const auto user = ask(
                CreateUserRequest(++requestId, userName(i), kLiveUserPassword, UserProperties()),
                NetworkMessageType::CreateUserResponse)
                                  .dynamicCast<CreateUserResponse>();
            ASSERT_TRUE(user && !user->error().hasError());
            const auto room = ask(CreatePublicRoomRequest(++requestId, userName(i)),
                NetworkMessageType::CreatePublicRoomResponse)
                                  .dynamicCast<CreatePublicRoomResponse>();
            ASSERT_TRUE(room && room->createdRoomId() > 0);
            rooms.own.append(room->createdRoomId());
            for (const qint64 roomId : { rooms.paged, rooms.longTexts, room->createdRoomId() }) {
                const auto added = ask(
                    AddUserToPublicRoomRequest(++requestId, user->createdUser().userId(), roomId),
                    NetworkMessageType::AddUserToPublicRoomResponse);
                ASSERT_TRUE(added && !added->error().hasError());
            }
        }
    }
    FaultInjector faults(storage.path());
    faults.armTextTriggers();

    Ledger ledger;
    int generation = 0;
    const auto newClient = [&](int index) {
        auto client = std::make_unique<LiveClient>(&pinned, index, ++generation);
        EXPECT_TRUE(client->start(port, userName(index), kLiveUserPassword))
            << server.output().right(4000).toStdString();
        return client;
    };
    std::vector<std::unique_ptr<LiveClient>> active;
    for (int i = 0; i < kLiveClients; ++i)
        active.push_back(newClient(i));

    std::cout << "liveness set up in " << setup.elapsed() << " ms" << std::endl;
    const qint64 pid = server.process().processId();
    const double cpuAtStart = cpuSeconds(pid);
    QElapsedTimer clock;
    clock.start();
    qint64 nextFaultAt = 2000 + random.bounded(3000);
    qint64 refusingUntil = -1;
    while (clock.elapsed() < seconds * 1000LL && ledger.hangs.isEmpty()) {
        test_support::waitUntil([] { return false; }, 20);
        for (auto& slot : active) {
            slot->take(&ledger);
            slot->keepAlive(&ledger);
            const QString hanging = slot->hangingRequest();
            if (!hanging.isEmpty())
                ledger.hangs.append(hanging);
            if (!slot->isOpen()) {
                // A client that lost its connection, or left, comes back as a new one.
                slot = newClient(slot->index());
                continue;
            }
            if (slot->isLoggedIn() && !slot->isPaused() && slot->pendingCount() <= kMaxBurst
                && random.bounded(4) == 0)
                slot->sendBurst(random, rooms, &ledger);
        }
        const qint64 now = clock.elapsed();
        if (refusingUntil >= 0 && now >= refusingUntil) {
            faults.setRefusingEverything(false);
            refusingUntil = -1;
        } else if (refusingUntil < 0 && now >= nextFaultAt) {
            faults.setRefusingEverything(true);
            ++ledger.refusingWindows;
            refusingUntil = now + 300 + random.bounded(1200);
            nextFaultAt = refusingUntil + 2000 + random.bounded(4000);
        }
    }
    if (refusingUntil >= 0)
        faults.setRefusingEverything(false);
    const double runCoreShare = (cpuSeconds(pid) - cpuAtStart) / (double(clock.elapsed()) / 1000);

    // The clients stop asking: what they asked is answered, or their connections are closed.
    const qint64 runMillis = clock.elapsed();
    for (const auto& client : active)
        client->resumeReading();
    QElapsedTimer settling;
    settling.start();
    const bool settled = test_support::waitUntil(
        [&] {
            bool all = true;
            for (const auto& client : active) {
                client->take(&ledger);
                client->keepAlive(&ledger);
                all = all && client->isSettled();
            }
            return all;
        },
        int(kHangMillis));
    for (const auto& client : active) {
        if (!client->isSettled()) {
            const QString hanging = client->hangingRequest();
            ledger.hangs.append(hanging.isEmpty() ? QStringLiteral("a client") : hanging);
        }
        client->leave();
    }
    std::cout << "liveness ran " << runMillis << " ms, settled in " << settling.elapsed()
              << " ms; requests=" << ledger.requests << " answers=" << ledger.answers
              << " closes by the server=" << ledger.closesByServer
              << " leaves mid-request=" << ledger.leavesMidRequest
              << " slow reads=" << ledger.slowReads
              << " faults: poison sends=" << ledger.poisonSends
              << " dangle sends=" << ledger.dangleSends
              << " refusing windows=" << ledger.refusingWindows
              << " acknowledged=" << ledger.acknowledged.size()
              << " served=" << ledger.served.size() << " hanging=" << ledger.hangs.size()
              << " server cores busy=" << runCoreShare << std::endl;
    EXPECT_TRUE(settled);
    EXPECT_EQ(ledger.hangs, QStringList()) << "seed " << seed << "; the server's latest lines:\n"
                                           << server.output().right(6000).toStdString();
    EXPECT_GT(ledger.acknowledged.size(), 0);

    // Back to idle: no loop goes on without the clients.
    double idleShare = 1;
    test_support::waitUntil(
        [&] {
            const double before = cpuSeconds(pid);
            QElapsedTimer window;
            window.start();
            test_support::waitUntil([] { return false; }, 2000);
            const double used = cpuSeconds(pid) - before;
            idleShare = used / (double(window.elapsed()) / 1000.0);
            return before >= 0 && idleShare < kIdleCoreShare;
        },
        60000);
    EXPECT_LT(idleShare, kIdleCoreShare) << "seed " << seed;

    // What was acknowledged and what was served is stored, with its text; nothing of a refused
    // message or of a lost pass is.
    const QHash<qint64, QString> stored = faults.storedTexts();
    qint64 lost = 0;
    for (auto it = ledger.acknowledged.cbegin(); it != ledger.acknowledged.cend(); ++it) {
        if (stored.value(it.key()) != it.value()) {
            ++lost;
            ADD_FAILURE() << "acknowledged message " << it.key() << " is not stored; seed " << seed;
        }
    }
    for (auto it = ledger.served.cbegin(); it != ledger.served.cend(); ++it) {
        EXPECT_EQ(stored.value(it.key()), it.value())
            << "served message " << it.key() << " is not stored so; seed " << seed;
        EXPECT_FALSE(it.value().startsWith(QStringLiteral("poison "))
            || it.value().startsWith(QStringLiteral("dangle ")))
            << "message " << it.key() << " was served; seed " << seed;
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        EXPECT_FALSE(it.value().startsWith(QStringLiteral("poison "))
            || it.value().startsWith(QStringLiteral("dangle ")))
            << "message " << it.key() << " is stored; seed " << seed;
    }
    EXPECT_EQ(faults.scalar(QStringLiteral("SELECT COUNT(*) FROM LIVENESS_DANGLING")), 0);
    std::cout << "liveness lost=" << lost << " idle core share=" << idleShare << std::endl;

    // And served again after all of it, by a new client.
    LiveClient reader(&pinned, -1, 0);
    ASSERT_TRUE(reader.start(port, QStringLiteral("admin"), password));
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            reader.take(&ledger);
            return reader.isLoggedIn();
        },
        30000));
    QList<qint64> ids = ledger.acknowledged.keys();
    constexpr qsizetype kBatch = 500;
    for (qsizetype from = 0; from < ids.size(); from += kBatch) {
        FlatSet<qint64> batch;
        for (qsizetype i = from; i < qMin(ids.size(), from + kBatch); ++i)
            batch.insert(ids.at(i));
        const int requestId = int(10 + from / kBatch);
        reader.client().send(TextMessagesRequest(requestId, batch));
        QSharedPointer<TextMessagesResponse> answer;
        test_support::waitUntil(
            [&] {
                for (const auto& message : reader.client().messages()) {
                    const auto response = message.dynamicCast<TextMessagesResponse>();
                    if (response && response->requestId() == requestId)
                        answer = response;
                }
                return !answer.isNull() || !reader.client().isConnected();
            },
            30000);
        ASSERT_TRUE(answer) << "seed " << seed;
        for (const TextMessage& textMessage : answer->textMessages().list()) {
            EXPECT_EQ(textMessage.text(), ledger.acknowledged.value(textMessage.textMessageId()));
            batch.remove(textMessage.textMessageId());
        }
        EXPECT_TRUE(batch.isEmpty()) << batch.size() << " acknowledged messages not served";
    }
    reader.leave();
    EXPECT_EQ(server.process().state(), QProcess::Running);
    EXPECT_TRUE(server.terminateCleanly()) << server.output().right(4000).toStdString();
}

} // namespace
