// The round-trip probe through the whole processor, from real TLS clients.

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

class TcpPingRequestHandlerTest : public ProcessorServerFixture
{
protected:
    /// The fixture finds a client's server-side connection by a probe of its own; its answer
    /// is taken off first, so that each test sees only its own answers.
    static const Client& withoutFixtureProbe(const Client& client)
    {
        EXPECT_TRUE(next<TcpPingResponse>(client, NetworkMessageType::TcpPingResponse));
        return client;
    }

    /// Sends the probe and returns its answer, checked against the request and the clock.
    QSharedPointer<TcpPingResponse> ping(
        const Client& client, int requestId, qint16 previousRoundTrip)
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        client.client->send(TcpPingRequest(requestId, 1000 + requestId, previousRoundTrip));
        const auto response = next<TcpPingResponse>(client, NetworkMessageType::TcpPingResponse);
        if (!response)
            return response;
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_EQ(response->clientTimestampUtcInMillis(), 1000 + requestId);
        EXPECT_GE(response->serverTimestampUtcInMillis(), before);
        EXPECT_LE(response->serverTimestampUtcInMillis(), QDateTime::currentMSecsSinceEpoch());
        return response;
    }
};

TEST_F(TcpPingRequestHandlerTest, AnswersBeforeLoginWithoutAnError)
{
    const Client client = connectClient();
    withoutFixtureProbe(client);
    ASSERT_TRUE(ping(client, 41, 12));
    EXPECT_EQ(client.client->countOfType(NetworkMessageType::ServerErrorEvent), 0);
}

TEST_F(TcpPingRequestHandlerTest, RecordsThePreviousRoundTripInTheSession)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    UserSession* session = createSession(userId);
    const Client client = connectClientFor(session);
    withoutFixtureProbe(client);
    session->pingStats().clear();
    ASSERT_TRUE(ping(client, 51, 30));
    ASSERT_TRUE(ping(client, 52, 0));
    ASSERT_TRUE(ping(client, 53, 7));
    EXPECT_EQ(session->pingStats().roundTripTimesInMillis(), (QList<qint16> { 30, 0, 7 }));
}

TEST_F(TcpPingRequestHandlerTest, SessionGoneFromABoundConnectionIsLoggedWithoutItsId)
{
    // A connection that names a session the pool does not hold (the pool closes the
    // connections of a session it destroys, so this is the moment in between).
    const Client client = connectClient();
    withoutFixtureProbe(client);
    ASSERT_FALSE(client.connection.isNull());
    const QByteArray sessionId = UserSessionUtil::generateUserSessionId();
    client.connection->setClientProtocolVersion(1);
    client.connection->setUserSessionId(sessionId);

    test_support::LogCapture log;
    ASSERT_TRUE(ping(client, 61, 5));
    EXPECT_EQ(log.criticalCount(QStringLiteral("UserSession not found by userSessionId=<%1 bytes>")
                                    .arg(sessionId.size())),
        1);
    EXPECT_FALSE(log.contains(QString::fromLatin1(sessionId.toHex())));
}

} // namespace

} // namespace network_message_processor_test
