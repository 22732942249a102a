// The ping reports, server health, storage-cache clearing and echo switches through the whole
// processor, from real TLS clients.

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/diagnostics/ClearStorageCacheRequest.h"
#include "client_server_protocol/src/diagnostics/ClearStorageCacheResponse.h"
#include "client_server_protocol/src/diagnostics/SetUserSessionDiagnosticSettingsRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingScoresRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingScoresResponse.h"
#include "client_server_protocol/src/diagnostics/ping/PingTimesRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingTimesResponse.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthRequest.h"
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthResponse.h"
#include "model/sessions_health/src/PingTimes.h"
#include "model/sessions_health/src/UserSessionDiagnosticSettings.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "server/src/OrlimoServerHealthProbe.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSignalSpy>

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

// Provides helpers that talk to the server as a client would: one feeds round-trip times through
// probes, two fetch the ping reports. The fetching helpers check the request id and, if no answer
// comes, record a failure and return an empty map, so the calling test continues without
// dereferencing null.
class DiagnosticsRequestHandlersTest : public ProcessorServerFixture
{
protected:
    /// Reports the round-trip times as a client does, one probe each, and takes the answers.
    static void reportRoundTrips(const Client& client, const QList<qint16>& times)
    {
        int requestId = 500;
        for (const qint16 time : times) {
            client.client->send(TcpPingRequest(++requestId, 0, time));
        }
        // Waiting for an answer to each probe ensures that the times are recorded before the
        // caller asks for a report. That report may be requested over another connection, and
        // nothing orders messages between two connections.
        for (qsizetype i = 0; i < times.size(); ++i) {
            ASSERT_TRUE(next<TcpPingResponse>(client, NetworkMessageType::TcpPingResponse));
        }
    }

    static UserSession* sessionOf(const Client& client, UserSessionPool* pool)
    {
        // Goes by the session id of the server-side connection, which tells apart two clients of
        // the same user. The result can be null and is worth checking before use.
        return pool->findUserSessionByUserSessionId(client.connection->userSessionId());
    }

    // Returns one list of times per session under the user's id, so a user with several sessions
    // has several values for one key.
    QMultiMap<qint64, QList<qint16>> pingTimes(const Client& client, int max)
    {
        client.client->send(PingTimesRequest(71, max));
        const auto response
            = next<PingTimesResponse>(client, NetworkMessageType::PingTimesResponse);
        EXPECT_TRUE(response);
        if (!response)
            return {};
        EXPECT_EQ(response->requestId(), 71);
        return response->pingTimes().roundTripTimesByUserId();
    }

    QMultiMap<qint64, PingScore> pingScores(const Client& client)
    {
        client.client->send(PingScoresRequest(72));
        const auto response
            = next<PingScoresResponse>(client, NetworkMessageType::PingScoresResponse);
        EXPECT_TRUE(response);
        if (!response)
            return {};
        EXPECT_EQ(response->requestId(), 72);
        return response->pingScores();
    }

    // Both ends are included: range(2, 65) holds 64 values. The last value must be below 32767, or
    // the counter wraps round and the loop does not end.
    static QList<qint16> range(qint16 first, qint16 last)
    {
        QList<qint16> times;
        for (qint16 t = first; t <= last; ++t)
            times.append(t);
        return times;
    }
};

// Bob reports one time more than a session keeps, and alice, who shares his room, reads them with
// different maximums. She sends no probes, so her own entry shows a session without times.
TEST_F(DiagnosticsRequestHandlersTest, PingTimesHoldTheLatest64AndTailThemPerSession)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    addPublicRoom({ alice, bob });
    const Client aliceClient = connectLoggedIn(alice);
    const Client bobClient = connectLoggedIn(bob);
    // The values 1 to 65 are distinct and ascending, so the expected lists reveal which end was
    // dropped and that the order is kept.
    reportRoundTrips(bobClient, range(1, 65));

    struct Case
    {
        int max;
        QList<qint16> bobTimes;
    };
    const QList<Case> cases = {
        { 100, range(2, 65) }, // the 65th time dropped the oldest
        { 64, range(2, 65) },
        { 3, { 63, 64, 65 } },
        { 0, {} },
        { -5, {} },
    };
    // A maximum of 100 gives the 64 kept values, not 100, and one of 3 gives the last three,
    // oldest first. Zero and -5 both empty the lists without removing the entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        const QMultiMap<qint64, QList<qint16>> times = pingTimes(aliceClient, c.max);
        // One entry per session, also when it holds no times.
        EXPECT_EQ(times.size(), 2);
        EXPECT_EQ(times.values(bob), (QList<QList<qint16>> { c.bobTimes }));
        EXPECT_EQ(times.values(alice), (QList<QList<qint16>> { {} }));
    }
}

// Contrasts the two reports over the same sessions. Bob has two connected clients and one session
// without a connection; carol is connected but shares no room with alice.
TEST_F(DiagnosticsRequestHandlersTest, ScoresCoverConnectedSessionsAndTimesCoverEverySession)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 carol = addUser(QStringLiteral("carol"));
    addPublicRoom({ alice, bob });
    addPublicRoom({ carol });
    const Client aliceClient = connectLoggedIn(alice);
    const Client bobDesktop = connectLoggedIn(bob);
    const Client bobLaptop = connectLoggedIn(bob);
    const Client carolClient = connectLoggedIn(carol);
    // This session has no client behind it, so its time is put straight into the statistics below.
    // It must be missing from the scores yet present in the times.
    UserSession* bobPhone = createSession(bob, ClientType::iOS, QStringLiteral("device-1"));
    bobPhone->pingStats().appendRoundTripTimeInMillis(99);
    reportRoundTrips(bobDesktop, { 10, 30, 20 });
    reportRoundTrips(bobLaptop, { 42 });
    reportRoundTrips(carolClient, { 5 });

    const QMultiMap<qint64, PingScore> scores = pingScores(aliceClient);
    // Latency: the mean; jitter: the mean step between neighbours; none without times.
    QList<PingScore> bobScores = scores.values(bob);
    // The order of a multimap's values under one key is not what is being tested, so they are
    // sorted before comparing; latency works as the key because the two differ.
    std::sort(bobScores.begin(), bobScores.end(), [](const PingScore& a, const PingScore& b) {
        return a.latencyInMillis() < b.latencyInMillis();
    });
    // For 10, 30, 20 the mean is 60 / 3 = 20 and the steps of 20 and 10 average 15. A single time
    // of 42 has no neighbour, so its jitter is 0.
    EXPECT_EQ(bobScores, (QList<PingScore> { PingScore(20, 15), PingScore(42, 0) }));
    // Alice is connected but reported no times, so she gets an entry of zeros instead of being
    // left out.
    EXPECT_EQ(scores.values(alice), (QList<PingScore> { PingScore(0, 0) }));
    EXPECT_FALSE(scores.contains(carol));
    // One session of alice and two of bob; the unconnected one is not counted.
    EXPECT_EQ(scores.size(), 3);

    const QMultiMap<qint64, QList<qint16>> times = pingTimes(aliceClient, 10);
    QList<QList<qint16>> bobTimes = times.values(bob);
    // Lists compare by their first differing element, so sorting puts them in the order 10, 42,
    // 99. The times inside a list are not sorted and must keep the order of reporting.
    std::sort(bobTimes.begin(), bobTimes.end());
    EXPECT_EQ(bobTimes, (QList<QList<qint16>> { { 10, 30, 20 }, { 42 }, { 99 } }));
    EXPECT_FALSE(times.contains(carol));
}

// Dave has a connected session with a recorded time and still does not see himself: the user ids
// come from shared rooms, and he is in none. Erin's room shows that other users' rooms do not leak
// into his report.
TEST_F(DiagnosticsRequestHandlersTest, UserInNoRoomGetsEmptyReports)
{
    const qint64 dave = addUser(QStringLiteral("dave"));
    const qint64 erin = addUser(QStringLiteral("erin"));
    addPublicRoom({ erin });
    const Client daveClient = connectLoggedIn(dave);
    const Client erinClient = connectLoggedIn(erin);
    reportRoundTrips(daveClient, { 7 });
    reportRoundTrips(erinClient, { 8 });
    EXPECT_TRUE(pingScores(daveClient).isEmpty());
    EXPECT_TRUE(pingTimes(daveClient, 10).isEmpty());
}

// Uses two connected clients and one extra session so that the connection and session counts
// differ and cannot be mixed up unnoticed.
TEST_F(DiagnosticsRequestHandlersTest, HealthAnswersAdministratorsWithVersionsUptimeAndCounts)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const qint64 bob = addUser(QStringLiteral("bob"));
    const Client adminClient = connectLoggedIn(admin);
    const Client bobClient = connectLoggedIn(bob);
    createSession(bob, ClientType::iOS, QStringLiteral("device-1"));
    // The version belongs to the whole process and is read when the request is handled, so setting
    // it after the server has started still takes effect.
    QCoreApplication::setApplicationVersion(QStringLiteral("3.14.15"));

    // Taken before sending, so the server's own clock reading falls between this one and the one
    // made after the answer. The uptime is checked against both ends, as its exact value cannot be
    // known.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    adminClient.client->send(ServerHealthRequest(81));
    const auto health
        = next<ServerHealthResponse>(adminClient, NetworkMessageType::ServerHealthResponse);
    ASSERT_TRUE(health);
    EXPECT_EQ(health->requestId(), 81);
    EXPECT_FALSE(health->orlimoServerHealth().isNull());
    EXPECT_EQ(health->orlimoServerVersion(), QStringLiteral("3.14.15"));
    EXPECT_EQ(health->orlimoServerMinProtocolVersion(), 21);
    EXPECT_EQ(health->orlimoServerMaxProtocolVersion(), 21);
    EXPECT_GE(health->orlimoServerUptimeInMillis(), before - server()->serverStartedUtcMillis());
    EXPECT_LE(health->orlimoServerUptimeInMillis(),
        QDateTime::currentMSecsSinceEpoch() - server()->serverStartedUtcMillis());
    EXPECT_EQ(health->numberOfTcpConnections(), server()->tcpConnectionPool()->connectionCount());
    EXPECT_EQ(health->numberOfTcpConnections(), 2);
    // Two sessions belong to the connected clients, the third was created without a connection.
    EXPECT_EQ(health->numberOfUserSessions(), 3);

    bobClient.client->send(ServerHealthRequest(82));
    EXPECT_EQ(
        nextServerError(bobClient), QStringLiteral("Permission denied: Admin rights required."));
    // The error alone would not rule out a health answer sent as well, so the messages up to the
    // marker are counted too.
    EXPECT_EQ(countOfTypeUpToMarker(bobClient, NetworkMessageType::ServerHealthResponse), 0);
}

// Drives the probe with a hand-set clock and recognises a reused sample by its unchanged
// timestamp, so the test needs no real waiting.
TEST_F(DiagnosticsRequestHandlersTest, HealthIsSampledAtMostOncePerSecond)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const Client client = connectLoggedIn(admin);
    qint64 clock = 1'000'000;
    // The clock is captured by reference: later additions to the variable are what the probe sees
    // as passing time.
    server()->healthProbe()->setClockForTesting([&clock] { return clock; });
    const auto sampledAt = [&](int requestId) {
        client.client->send(ServerHealthRequest(requestId));
        const auto health
            = next<ServerHealthResponse>(client, NetworkMessageType::ServerHealthResponse);
        EXPECT_TRUE(health);
        // A missing answer gives -1, which matches none of the clock values used here.
        return health ? health->orlimoServerHealth().samplingTimestampInMillis() : -1;
    };

    const qint64 first = sampledAt(85);
    EXPECT_EQ(first, clock);
    clock += 1000;
    // At 1,001,000 the sample is exactly 1000 ms old and is still reused.
    EXPECT_EQ(sampledAt(86), first);
    clock += 1;
    // One millisecond more, at 1,001,001, the age exceeds 1000 and a new sample is taken.
    EXPECT_EQ(sampledAt(87), clock);
}

// Checks the answer's figures, then reads a user and a room through the engine to show that
// clearing loses no data, and lastly that a user without admin rights is refused.
TEST_F(DiagnosticsRequestHandlersTest, ClearingTheStorageCacheReportsMemoryAndKeepsTheData)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 roomId = addPublicRoom({ admin, bob });
    const Client adminClient = connectLoggedIn(admin);
    const Client bobClient = connectLoggedIn(bob);

    adminClient.client->send(ClearStorageCacheRequest(91));
    const auto cleared = next<ClearStorageCacheResponse>(
        adminClient, NetworkMessageType::ClearStorageCacheResponse);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->requestId(), 91);
    // The figures are just required to be positive and are not compared: freed memory need not go
    // back to the system, so the second can be as high as the first.
    EXPECT_GT(cleared->ramUseInBytesBefore(), 0);
    EXPECT_GT(cleared->ramUseInBytesAfter(), 0);
    // What the cache held is read back from the database.
    EXPECT_EQ(engine()->userEngine()->findUserByUserId(bob).userName(), QStringLiteral("bob"));
    EXPECT_FALSE(engine()->roomEngine()->findRoomByRoomId(roomId).isNull());

    bobClient.client->send(ClearStorageCacheRequest(92));
    EXPECT_EQ(
        nextServerError(bobClient), QStringLiteral("Permission denied: Admin rights required."));
    EXPECT_EQ(countOfTypeUpToMarker(bobClient, NetworkMessageType::ClearStorageCacheResponse), 0);
}

// Two clients of one user give two sessions, which shows that the settings belong to the
// requesting session and not to the user.
TEST_F(DiagnosticsRequestHandlersTest, EchoSwitchesGoIntoTheOwnSessionAndAreAnnouncedOnChange)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const Client client = connectLoggedIn(alice);
    const Client other = connectLoggedIn(alice);
    UserSession* session = sessionOf(client, pool());
    ASSERT_NE(session, nullptr);
    // Attached before the first request so that its announcement is recorded.
    QSignalSpy changes(pool(), &UserSessionPool::userSessionDiagnosticSettingsChanged);
    const UserSessionDiagnosticSettings settings(true, false, true);

    // Sends identical settings twice under different ids. Both requests are acknowledged, but only
    // the first alters the session, so one signal is expected below.
    for (int requestId : { 101, 102 }) {
        client.client->send(SetUserSessionDiagnosticSettingsRequest(requestId, settings));
        const auto response = next<SetUserSessionDiagnosticSettingsResponse>(
            client, NetworkMessageType::SetUserSessionDiagnosticSettingsResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_FALSE(response->error().hasError());
    }
    EXPECT_EQ(session->userSessionDiagnosticSettings(), settings);
    ASSERT_EQ(changes.count(), 1) << "the same settings again are no change";
    // The signal's first argument names the session that changed, which lets a listener act on
    // that one alone.
    EXPECT_EQ(changes.at(0).at(0).value<UserSession*>(), session);
    // The user's other session keeps its null settings, untouched by the request.
    EXPECT_TRUE(sessionOf(other, pool())->userSessionDiagnosticSettings().isNull());
}

} // namespace

} // namespace network_message_processor_test
