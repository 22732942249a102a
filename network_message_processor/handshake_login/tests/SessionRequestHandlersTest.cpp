// Handshake, connection init, logout, web-API token renewal and the session options, through
// the real processor of a real server on loopback.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionRequest.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LogoutRequest.h"
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenRequest.h"
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenResponse.h"
#include "client_server_protocol/src/push_notifications/SetPushNotificationEncryptionKeyRequest.h"
#include "client_server_protocol/src/push_notifications/SetUserPushNotificationOptionsRequest.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/UserPushNotificationOptions.h"
#include "model/permissions_options/src/WebApiAccessToken.h"
#include "model/permissions_options/src/WebApiAccessTokens.h"
#include "network_message_processor/handshake_login/src/impl/RenewWebApiAccessTokenRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/SetPushNotificationEncryptionKeyRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/SetUserPushNotificationOptionsRequestHandler.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "serialization/src/FlatSet.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionList.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QCryptographicHash>
#include <QSignalSpy>

namespace handshake_login_test {
namespace {

using namespace client_server_protocol;
using namespace network_message_processor_impl;

// Adds one lookup to the login fixture, from a client to its server-side session, so that a test
// can check the state kept on the server as well as the answer that came over the socket.
class SessionRequestHandlersTest : public LoginServerFixture
{
protected:
    /// The session the client's connection is bound to (null when none).
    UserSession* sessionOf(const Client& client) const
    {
        // Without a server-side connection there is no session id to ask for, and the dereference
        // below would run on null.
        if (client.connection.isNull()) {
            return nullptr;
        }
        // Looked up afresh on each call, so the result shows the pool at that moment: a connection
        // whose session has left the pool, or that was never bound to one, gives null.
        return pool()->findUserSessionByUserSessionId(client.connection->userSessionId());
    }
};

// Runs each version on a connection of its own, then repeats the handshake with 21 on the same
// socket, to show that a refusal is only an answer and leaves the client free to try again.
TEST_F(SessionRequestHandlersTest, HandshakeSpeaksVersion21OnlyAndKeepsTheConnectionOpen)
{
    struct Case
    {
        int version;
        QString errorText;
    };
    // 20 and 22 sit directly on either side of the single accepted version, so a bound that is off
    // by one fails here; -1 covers a negative number. An empty text marks the accepted case.
    const QList<Case> cases = {
        { 20,
            QStringLiteral("Unsupported protocol version provided by client: 20; while server "
                           "expects protocol version from 21 to 21") },
        { 21, QString() },
        { 22,
            QStringLiteral("Unsupported protocol version provided by client: 22; while server "
                           "expects protocol version from 21 to 21") },
        { -1,
            QStringLiteral("Unsupported protocol version provided by client: -1; while server "
                           "expects protocol version from 21 to 21") },
    };
    const QByteArray serverId = engine()->serverPropertyEngine()->serverId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Client client = connectClient();
        ASSERT_FALSE(client.connection.isNull());
        const auto response = handshake(client, c.version);
        ASSERT_FALSE(response.isNull());
        // The error flag is derived from the expected text: 21 has an empty text and so expects no
        // error, while 20, 22 and -1 expect one.
        EXPECT_EQ(response->error().hasError(), !c.errorText.isEmpty());
        EXPECT_EQ(response->error().errorText(), c.errorText);
        // From here on the checks apply to refused versions too: a refusal still carries the
        // supported range, the server id and the message types.
        EXPECT_EQ(response->minProtocolVersionSupportedByServer(), 21);
        EXPECT_EQ(response->maxProtocolVersionSupportedByServer(), 21);
        // A default-constructed address means that the client is not sent to another server.
        EXPECT_TRUE(response->redirectHostPort() == HostPort());
        EXPECT_EQ(response->serverId(), serverId);
        EXPECT_TRUE(response->networkMessageTypesSupportedByServer() == NetworkMessageType::all());
        // Checked separately because the comparison above would still hold if the mark were
        // missing from both sides.
        EXPECT_TRUE(response->networkMessageTypesSupportedByServer().contains(
            short(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark)));
        // The connection records what the client claimed even when it was refused: after a
        // handshake with 20 it reads 20, and only the next handshake turns it into 21.
        EXPECT_EQ(client.connection->clientProtocolVersion(), c.version);
        // A refused version does not close: the next handshake is answered on the same socket.
        const auto again = handshake(client, 21);
        ASSERT_FALSE(again.isNull());
        EXPECT_FALSE(again->error().hasError());
        EXPECT_EQ(client.connection->clientProtocolVersion(), 21);
        EXPECT_TRUE(client.client->isConnected());
    }
}

// Three handshakes on one connection switch compression off, on and off again. The frame counter
// is cumulative, so it must read 0, then 1, then still 1.
TEST_F(SessionRequestHandlersTest, CompressionFollowsTheClientsLatestHandshake)
{
    const Client client = connectClient();
    ASSERT_FALSE(client.connection.isNull());
    ASSERT_FALSE(handshake(client, 21, false).isNull());
    EXPECT_EQ(client.client->compressedFrameCount(), 0);
    // The answer listing every type is large enough to be worth compressing.
    ASSERT_FALSE(handshake(client, 21, true).isNull());
    EXPECT_EQ(client.client->compressedFrameCount(), 1);
    ASSERT_FALSE(handshake(client, 21, false).isNull());
    // A server that went on compressing after the earlier handshake would bring the counter to 2
    // here.
    EXPECT_EQ(client.client->compressedFrameCount(), 1);
}

// Sends an empty, an unknown and a valid session id, and compares both the reported status and the
// id that the server then holds for the connection.
TEST_F(SessionRequestHandlersTest, InitConnectionResumesOnlyAnExistingSession)
{
    const qint64 userId = addUserWithPassword(QStringLiteral("carol"), QStringLiteral("pw-carol"));
    // The session comes straight from the fixture, with no login over a socket, so only the
    // InitConnectionRequest can bind a connection to it.
    UserSession* session = createSession(userId);
    struct Case
    {
        const char* name;
        QByteArray userSessionId;
        InitConnectionResponse::Status status;
        bool isBound;
    };
    const QList<Case> cases = {
        { "empty id", QByteArray(), InitConnectionResponse::StatusLoginRequired, false },
        { "unknown id", UserSessionUtil::generateUserSessionId(),
            InitConnectionResponse::StatusLoginRequired, false },
        { "session's id", session->userSessionId(), InitConnectionResponse::StatusIsLoggedIn,
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh connection for each case keeps a binding made by one case from showing up in the
        // next.
        const Client client = connectAndHandshake();
        ASSERT_FALSE(client.connection.isNull());
        const int requestId = nextRequestId();
        client.client->send(InitConnectionRequest(requestId, c.userSessionId));
        const auto response = client.client->waitFor<InitConnectionResponse>(
            NetworkMessageType::InitConnectionResponse);
        ASSERT_FALSE(response.isNull());
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_EQ(response->status(), c.status);
        // A refused id must not stick to the connection: for the unknown id the client sends a
        // generated value, yet the connection's own id has to stay empty.
        EXPECT_EQ(client.connection->userSessionId(), c.isBound ? c.userSessionId : QByteArray());
    }
}

// Logs in on one connection, then presents the session id from that answer on another, which must
// join the same session without pushing the first connection out.
TEST_F(SessionRequestHandlersTest, SecondConnectionReattachesToALoggedInSession)
{
    addUserWithPassword(QStringLiteral("dave"), QStringLiteral("pw-dave"));
    const Client first = connectAndHandshake();
    const auto loggedIn = login(first, QStringLiteral("dave"), QStringLiteral("pw-dave"));
    ASSERT_FALSE(loggedIn.isNull());
    ASSERT_EQ(loggedIn->status(), LoginResponseStatus::Success);

    const Client second = connectAndHandshake();
    second.client->send(InitConnectionRequest(nextRequestId(), loggedIn->userSessionId()));
    const auto response = second.client->waitFor<InitConnectionResponse>(
        NetworkMessageType::InitConnectionResponse);
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response->status(), InitConnectionResponse::StatusIsLoggedIn);
    const TcpConnectionList bound
        = server()->tcpConnectionPool()->connectionsByUserSessionId(loggedIn->userSessionId());
    // The size together with the two lookups below pins the result to exactly these two
    // connections.
    EXPECT_EQ(bound.size(), 2);
    EXPECT_TRUE(bound.contains(first.connection.data()));
    EXPECT_TRUE(bound.contains(second.connection.data()));
}

// Sets up two connections on one session and a third on another session of the same user, then
// logs out on the first. The first two must close and the third must stay.
TEST_F(SessionRequestHandlersTest, LogoutAnswersThenClosesEveryConnectionOfTheSession)
{
    addUserWithPassword(QStringLiteral("erin"), QStringLiteral("pw-erin"));
    const Client first = connectAndHandshake();
    const auto loggedIn = login(first, QStringLiteral("erin"), QStringLiteral("pw-erin"));
    ASSERT_FALSE(loggedIn.isNull());
    const Client second = connectAndHandshake();
    second.client->send(InitConnectionRequest(nextRequestId(), loggedIn->userSessionId()));
    // Waiting for this answer makes sure that the second connection is bound before the logout
    // goes out; otherwise it might not yet belong to the session being closed.
    ASSERT_FALSE(
        second.client->waitFor<InitConnectionResponse>(NetworkMessageType::InitConnectionResponse)
            .isNull());
    // The same user with a login of his own: a logout that worked by user id rather than by
    // session id would close this connection too.
    const Client bystander = connectAndLogin(QStringLiteral("erin"), QStringLiteral("pw-erin"));

    const int requestId = nextRequestId();
    first.client->send(LogoutRequest(requestId));
    const auto response = first.client->waitFor<LogoutResponse>(NetworkMessageType::LogoutResponse);
    ASSERT_FALSE(response.isNull()) << "the answer must be written before the socket closes";
    EXPECT_EQ(response->requestId(), requestId);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_TRUE(first.client->waitForDisconnected());
    EXPECT_TRUE(second.client->waitForDisconnected());
    // Polled rather than checked once, since the clients can see their sockets close before the
    // session has left the pool.
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return !pool()->findUserSessionByUserSessionId(loggedIn->userSessionId()); }));
    // Another session of the same user is not touched.
    EXPECT_TRUE(bystander.client->isConnected());
    EXPECT_NE(sessionOf(bystander), nullptr);
}

// Renews twice for one user, then looks at what the server properties hold: the digest of the
// second token, no trace of the first and no plain token.
TEST_F(SessionRequestHandlersTest, RenewedTokenReplacesTheUsersEarlierOneAndIsStoredAsDigestOnly)
{
    const qint64 adminId
        = addUserWithPassword(QStringLiteral("root"), QStringLiteral("pw-root"), true);
    const Client client = connectAndLogin(QStringLiteral("root"), QStringLiteral("pw-root"));
    QList<QByteArray> tokens;
    for (int i = 0; i < 2; ++i) {
        const int requestId = nextRequestId();
        client.client->send(RenewWebApiAccessTokenRequest(requestId, adminId, 123456));
        const auto response = client.client->waitFor<RenewWebApiAccessTokenResponse>(
            NetworkMessageType::RenewWebApiAccessTokenResponse);
        ASSERT_FALSE(response.isNull());
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_EQ(response->webApiAccessToken().size(), 16);
        // Both tokens are kept because the checks below need the first as the replaced one and the
        // second as the valid one.
        tokens.append(response->webApiAccessToken());
    }
    // If the two were equal, the checks below could not tell a replacement from a token left as it
    // was.
    EXPECT_NE(tokens[0], tokens[1]);
    const WebApiAccessTokens stored = engine()->serverPropertyEngine()->webApiAccessTokens();
    const WebApiAccessToken token = stored.findByUserId(adminId);
    ASSERT_FALSE(token.isNull());
    // The 123456 sent with the request does not become the expiry; the stored value is -1.
    EXPECT_EQ(token.expireUtcInMillis(), -1);
    // The client receives the token itself while the server keeps its SHA-1 digest, so the digest
    // has to be computed here for the comparison.
    EXPECT_EQ(token.tokenDataHash(), QCryptographicHash::hash(tokens[1], QCryptographicHash::Sha1));
    // -1 is the lookup's answer for a digest it does not know, which shows that the first token no
    // longer leads to any user.
    EXPECT_EQ(
        stored.userIdByTokenDataHash(QCryptographicHash::hash(tokens[0], QCryptographicHash::Sha1)),
        -1);
    // Searches the whole serialized form, so the plain token would be found in whatever field it
    // had ended up.
    EXPECT_FALSE(stored.toByteArray().contains(tokens[1]));
}

// Calls the handler directly instead of going through a socket, which lets the test read the log
// and the answer object right after the call.
TEST_F(SessionRequestHandlersTest, RenewalForAnUnknownUserAnswersAnEmptyTokenAndStoresNothing)
{
    // The serialized tokens from before the call are compared with those after it, so an added,
    // removed or altered entry would show.
    const QByteArray before = engine()->serverPropertyEngine()->webApiAccessTokens().toByteArray();
    RenewWebApiAccessTokenRequestHandler handler(RenewWebApiAccessTokenRequest(7, 987654, 0));
    // init() hands over the server that handle() works on, so it has to come first.
    handler.init(1, server(), QByteArray(), QByteArray());
    // Created just before handle() so that the message logged during the call is captured.
    test_support::LogCapture log;
    std::unique_ptr<Response> response(handler.handle());
    // The cast pointer only looks at the answer; the unique_ptr keeps ownership.
    const auto* renewal = dynamic_cast<RenewWebApiAccessTokenResponse*>(response.get());
    ASSERT_NE(renewal, nullptr);
    EXPECT_EQ(renewal->requestId(), 7);
    EXPECT_TRUE(renewal->webApiAccessToken().isEmpty());
    EXPECT_EQ(log.criticalCount(QStringLiteral("User not found by userId=987654.")), 1);
    EXPECT_EQ(engine()->serverPropertyEngine()->webApiAccessTokens().toByteArray(), before);
}

// Sets the push key and then the push options over the socket, and reads each back from the
// server-side session of the same client.
TEST_F(SessionRequestHandlersTest, SessionOptionsReachTheRequestersSession)
{
    addUserWithPassword(QStringLiteral("fay"), QStringLiteral("pw-fay"));
    const Client client = connectAndLogin(QStringLiteral("fay"), QStringLiteral("pw-fay"));
    // Fetched once and read again after each request, so both values are seen to arrive on the
    // same session object.
    UserSession* session = sessionOf(client);
    ASSERT_NE(session, nullptr);

    const QByteArray key(32, '\x5a');
    client.client->send(SetPushNotificationEncryptionKeyRequest(nextRequestId(), key));
    // The answer is awaited before the session is read, so that the check does not run ahead of
    // the handler.
    const auto keyResponse = client.client->waitFor<SetPushNotificationEncryptionKeyResponse>(
        NetworkMessageType::SetPushNotificationEncryptionKeyResponse);
    ASSERT_FALSE(keyResponse.isNull());
    EXPECT_FALSE(keyResponse->error().hasError());
    EXPECT_EQ(session->pushNotificationEncryptionKey(), key);

    FlatSet<qint8> statuses;
    statuses.insert(2);
    const UserPushNotificationOptions options(false, statuses);
    client.client->send(SetUserPushNotificationOptionsRequest(nextRequestId(), options));
    const auto optionsResponse = client.client->waitFor<SetUserPushNotificationOptionsResponse>(
        NetworkMessageType::SetUserPushNotificationOptionsResponse);
    ASSERT_FALSE(optionsResponse.isNull());
    EXPECT_FALSE(optionsResponse->error().hasError());
    EXPECT_TRUE(session->userPushNotificationOptions() == options);
}

// Gives both handlers the id of a session that is not in the pool. The client sees an ordinary
// success; only the log tells that nothing was stored.
TEST_F(SessionRequestHandlersTest, SessionOptionsForAGoneSessionAnswerSuccessAndLog)
{
    // A newly generated id that is never added to the pool stands for a session that ended before
    // its request was handled.
    const QByteArray goneSessionId = UserSessionUtil::generateUserSessionId();
    SetPushNotificationEncryptionKeyRequestHandler keyHandler(
        SetPushNotificationEncryptionKeyRequest(3, QByteArray(32, 'k')));
    keyHandler.init(1, server(), QByteArray(), goneSessionId);
    SetUserPushNotificationOptionsRequestHandler optionsHandler(
        SetUserPushNotificationOptionsRequest(4, UserPushNotificationOptions()));
    optionsHandler.init(1, server(), QByteArray(), goneSessionId);
    // One capture spans both calls, which is why the count at the end is a sum.
    test_support::LogCapture log;
    std::unique_ptr<Response> keyResponse(keyHandler.handle());
    std::unique_ptr<Response> optionsResponse(optionsHandler.handle());
    ASSERT_NE(keyResponse, nullptr);
    ASSERT_NE(optionsResponse, nullptr);
    EXPECT_EQ(keyResponse->requestId(), 3);
    EXPECT_EQ(optionsResponse->requestId(), 4);
    EXPECT_FALSE(keyResponse->error().hasError());
    EXPECT_FALSE(optionsResponse->error().hasError());
    // One message from each handler makes two; a handler that skipped the message would leave the
    // count at 1.
    EXPECT_EQ(log.criticalCount(QStringLiteral("UserSession not found")), 2);
}

} // namespace
} // namespace handshake_login_test
