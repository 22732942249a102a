// The login against the local database, through the real processor of a real server.

#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/user/search/SearchUserRequest.h"
#include "client_server_protocol/src/user/search/SearchUserResponse.h"
#include "engine/src/PasswordHashing.h"
#include "model/users_rooms/src/User.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginViaLocalDatabaseRoutine.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "network_message_processor/tests/PasswordPoolGate.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QSignalSpy>

#include <memory>
#include <vector>

namespace handshake_login_test {
namespace {

using namespace client_server_protocol;
using namespace network_message_processor_impl;

// Gives the tests below their suite name and adds nothing to the fixture. GoogleTest creates a new
// fixture object and runs SetUp for each test, so every test adds the users it needs.
class LoginTest : public LoginServerFixture
{
};

// Runs each row on a connection of its own and checks the answer, the connection, the session pool
// and the log together, so that a refused login is also shown to leave no session behind.
TEST_F(LoginTest, LocalLoginOutcomes)
{
    const qint64 aliceId = addUserWithPassword(QStringLiteral("alice"), QStringLiteral("Secret-1"));
    addUserWithPassword(
        QStringLiteral("sam"), QStringLiteral("Secret-2"), false, UserStatus::Suspended);
    const QString storedText = engine()->userEngine()->findUserByUserId(aliceId).passwordHash();
    // The row that sends the stored text must be refused while the row that sends the SHA-1 hex
    // must succeed. That only makes sense if the two texts differ, hence this precondition.
    ASSERT_TRUE(PasswordHashing::isStretchedHash(storedText));
    struct Case
    {
        const char* name;
        QString userName;
        QString password;
        LoginResponseStatus status;
    };
    // The plain password is case-sensitive ("secret-1" is refused), but its hex hash is accepted
    // in either case. User names are matched exactly, so "Alice" is unknown. Both rows for the
    // suspended user expect the same status: the account's state decides the answer whether or not
    // the password is right.
    const QList<Case> cases = {
        { "password", QStringLiteral("alice"), QStringLiteral("Secret-1"),
            LoginResponseStatus::Success },
        { "the password's SHA-1 hex", QStringLiteral("alice"),
            User::passwordHash(QStringLiteral("Secret-1")), LoginResponseStatus::Success },
        { "the same hex in upper case", QStringLiteral("alice"),
            User::passwordHash(QStringLiteral("Secret-1")).toUpper(),
            LoginResponseStatus::Success },
        { "the stored text itself", QStringLiteral("alice"), storedText,
            LoginResponseStatus::InvalidPasswordError },
        { "wrong password", QStringLiteral("alice"), QStringLiteral("secret-1"),
            LoginResponseStatus::InvalidPasswordError },
        { "empty password", QStringLiteral("alice"), QString(),
            LoginResponseStatus::InvalidPasswordError },
        { "name in other case", QStringLiteral("Alice"), QStringLiteral("Secret-1"),
            LoginResponseStatus::NoSuchUserError },
        { "unknown user", QStringLiteral("nobody"), QStringLiteral("Secret-1"),
            LoginResponseStatus::NoSuchUserError },
        { "suspended, right password", QStringLiteral("sam"), QStringLiteral("Secret-2"),
            LoginResponseStatus::AccountIsNotActiveError },
        { "suspended, wrong password", QStringLiteral("sam"), QStringLiteral("nope"),
            LoginResponseStatus::AccountIsNotActiveError },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Client client = connectAndHandshake();
        ASSERT_FALSE(client.connection.isNull());
        // Accepted logins of earlier rows may have left sessions in the pool, so the check further
        // down compares a difference, not a total.
        const int sessionsBefore = pool()->userSessionCount();
        // Created after the handshake and inside the loop, so it covers the login of this row
        // alone.
        test_support::LogCapture log;
        const auto response = login(client, c.userName, c.password);
        ASSERT_FALSE(response.isNull());
        EXPECT_EQ(response->status(), c.status) << response->status().name().toStdString();
        EXPECT_FALSE(response->isCloudModeEnabled());
        const bool isSuccess = c.status == LoginResponseStatus::Success;
        EXPECT_EQ(response->userId(), isSuccess ? aliceId : -1);
        EXPECT_EQ(response->userSessionId().size(), isSuccess ? 32 : 0);
        // This covers both outcomes: after a success the connection carries the session that was
        // answered, and after a refusal both ids are empty.
        EXPECT_EQ(client.connection->userSessionId(), response->userSessionId());
        EXPECT_EQ(pool()->userSessionCount(), sessionsBefore + (isSuccess ? 1 : 0));
        // An empty string is found in any text, so the search would say nothing for the row with
        // the empty password.
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(log.contains(c.password)) << "a password reached the log";
        }
        if (isSuccess) {
            // The id is 32 raw bytes, so the log is searched for its hex form, 64 lower-case
            // digits.
            EXPECT_FALSE(log.contains(QString::fromLatin1(response->userSessionId().toHex())));
        }
        // Exactly one answer.
        EXPECT_EQ(countOfTypeUpToMarker(client, NetworkMessageType::LoginResponse), 1);
    }
}

// While its password waits for the pool, a login waits for the server's own work: its
// connection says so, so that the bound on connections without a session does not take it for
// a silent one; once checked, it no longer waits, whatever the outcome.
TEST_F(LoginTest, ALoginAwaitsItsAnswerWhileItsPasswordIsChecked)
{
    addUserWithPassword(QStringLiteral("wai"), QStringLiteral("pw-wai"));
    // The wrong password has to pass through the same two changes as the right one: true when the
    // wait begins, false when it ends.
    for (const QString& password : { QStringLiteral("pw-wai"), QStringLiteral("wrong") }) {
        SCOPED_TRACE(password.toStdString());
        const Client client = connectAndHandshake();
        ASSERT_FALSE(client.connection.isNull());
        // Set up before the request goes out, so that the first change cannot be missed.
        QSignalSpy awaiting(client.connection.data(), &TcpConnection::awaitingAnswerChanged);
        // The gate holds up the password pool, which keeps the login in its waiting state long
        // enough to be observed. It sits in a unique_ptr so that it can be released in the middle
        // of the round.
        auto gate = std::make_unique<network_message_processor_test::PasswordPoolGate>(
            engine()->passwordWorkPool());
        ASSERT_TRUE(gate->isClosed());
        // Sent directly and not through login(), which would block waiting for an answer that
        // cannot come while the gate is closed.
        client.client->send(LoginRequest(nextRequestId(), QStringLiteral("wai"), password,
            ClientType::Windows, QString(), true));
        ASSERT_TRUE(test_support::waitUntil([&] { return awaiting.size() == 1; }));
        EXPECT_TRUE(awaiting.at(0).at(0).toBool());
        // Opens the pool; only now can the password be checked and the second signal follow.
        gate.reset();
        ASSERT_TRUE(test_support::waitUntil([&] { return awaiting.size() == 2; }));
        EXPECT_FALSE(awaiting.at(1).at(0).toBool());
    }
}

// Logs the same user in twice per row, from two connections, and compares the session ids. A
// session is given back only when both logins come from the same mobile client type with the same
// token; two empty tokens count as the same.
TEST_F(LoginTest, MobileDeviceGetsItsSessionBackOthersGetANewOne)
{
    addUserWithPassword(QStringLiteral("mo"), QStringLiteral("pw-mo"));
    struct Case
    {
        const char* name;
        ClientType firstType;
        QString firstToken;
        ClientType secondType;
        QString secondToken;
        bool isSameSession;
    };
    // All rows share one user, and sessions of earlier rows may still exist. Each non-empty token
    // therefore belongs to a single row; reusing "tok-a" in a later Android row could bring back
    // the session of the first row and spoil the result.
    const QList<Case> cases = {
        { "android, same token", ClientType::Android, QStringLiteral("tok-a"), ClientType::Android,
            QStringLiteral("tok-a"), true },
        { "ios, both tokens empty", ClientType::iOS, QString(), ClientType::iOS, QString(), true },
        { "android, other token", ClientType::Android, QStringLiteral("tok-b"), ClientType::Android,
            QStringLiteral("tok-c"), false },
        { "android then ios, same token", ClientType::Android, QStringLiteral("tok-d"),
            ClientType::iOS, QStringLiteral("tok-d"), false },
        { "desktop", ClientType::Windows, QStringLiteral("tok-e"), ClientType::Windows,
            QStringLiteral("tok-e"), false },
        { "web", ClientType::Web, QString(), ClientType::Web, QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays in scope until the end of the round, so the second login happens while the first
        // client is still held.
        const Client first = connectAndHandshake();
        const auto firstResponse = login(
            first, QStringLiteral("mo"), QStringLiteral("pw-mo"), c.firstType, c.firstToken);
        const Client second = connectAndHandshake();
        const auto secondResponse = login(
            second, QStringLiteral("mo"), QStringLiteral("pw-mo"), c.secondType, c.secondToken);
        ASSERT_FALSE(firstResponse.isNull());
        ASSERT_FALSE(secondResponse.isNull());
        ASSERT_EQ(firstResponse->status(), LoginResponseStatus::Success);
        ASSERT_EQ(secondResponse->status(), LoginResponseStatus::Success);
        // Compares the equality itself with the expected flag, so a row with false fails if a
        // session is shared by mistake.
        EXPECT_EQ(
            firstResponse->userSessionId() == secondResponse->userSessionId(), c.isSameSession);
        EXPECT_EQ(second.connection->userSessionId(), secondResponse->userSessionId());
    }
}

// Logs in twice with the same Android token and checks that the second connection is sent the key
// the session already has, and that it arrives behind the login answer.
TEST_F(LoginTest, ReusedSessionSendsItsUdpKeyAfterTheAnswer)
{
    addUserWithPassword(QStringLiteral("pia"), QStringLiteral("pw-pia"));
    const Client first = connectAndLogin(
        QStringLiteral("pia"), QStringLiteral("pw-pia"), ClientType::Android, QStringLiteral("t1"));
    UserSession* session
        = pool()->findUserSessionByUserSessionId(first.connection->userSessionId());
    ASSERT_NE(session, nullptr);
    // The key may be set some time after the login is answered. Without this wait the second login
    // could find the session still without a key, and the comparison below would have nothing firm
    // to compare with.
    ASSERT_TRUE(test_support::waitUntil([&] { return !session->udpCryptKey().isEmpty(); }));

    const Client second = connectAndHandshake();
    // Drops the handshake answer from the client's list; otherwise it would be messages[0] and the
    // order check at the end would be off by one.
    second.client->clearMessages();
    const auto response = login(second, QStringLiteral("pia"), QStringLiteral("pw-pia"),
        ClientType::Android, QStringLiteral("t1"));
    ASSERT_FALSE(response.isNull());
    // Fatal, because the rest of the test has a meaning only if the session really was reused.
    ASSERT_EQ(response->userSessionId(), session->userSessionId());
    const auto event = second.client->waitFor<UdpCryptKeyChangedEvent>(
        NetworkMessageType::UdpCryptKeyChangedEvent);
    ASSERT_FALSE(event.isNull());
    EXPECT_EQ(event->udpCryptKey(), session->udpCryptKey());
    const auto& messages = second.client->messages();
    // At least two, not exactly two: other events may follow, and only the order of the first two
    // is fixed.
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages[0]->type(), NetworkMessageType::LoginResponse);
    EXPECT_EQ(messages[1]->type(), NetworkMessageType::UdpCryptKeyChangedEvent);
}

// Repeats a login on a connection that already has a session. Each repeat succeeds and is answered
// with a new session id, yet the connection stays with the first session.
TEST_F(LoginTest, LoginOnABoundConnectionKeepsTheFirstSessionAndDropsTheUnboundOne)
{
    addUserWithPassword(QStringLiteral("ron"), QStringLiteral("pw-ron"));
    const Client client = connectAndLogin(QStringLiteral("ron"), QStringLiteral("pw-ron"));
    const QByteArray firstSessionId = client.connection->userSessionId();
    ASSERT_EQ(firstSessionId.size(), 32);
    // Several rounds, so that sessions left behind would add up: with none dropped, the final
    // count would be 4 instead of 1.
    for (int i = 0; i < 3; ++i) {
        const auto again = login(client, QStringLiteral("ron"), QStringLiteral("pw-ron"));
        ASSERT_FALSE(again.isNull());
        EXPECT_EQ(again->status(), LoginResponseStatus::Success);
        EXPECT_NE(again->userSessionId(), firstSessionId);
        EXPECT_EQ(client.connection->userSessionId(), firstSessionId);
        // No connection carries the new desktop session, so it does not pile up.
        EXPECT_TRUE(test_support::waitUntil(
            [&] { return !pool()->findUserSessionByUserSessionId(again->userSessionId()); }));
    }
    EXPECT_EQ(pool()->userSessionCount(), 1);
}

// Runs the handler directly, with no client connected. Its session is carried by no connection
// either, but unlike the unbound desktop session in the test above it has to stay in the pool,
// since the caller will come back with the id.
TEST_F(LoginTest, WebApiLoginWithoutConnectionKeepsItsSession)
{
    const qint64 userId = addUserWithPassword(QStringLiteral("wes"), QStringLiteral("pw-wes"));
    auto* handler = new LoginRequestHandler(LoginRequest(
        5, QStringLiteral("wes"), QStringLiteral("pw-wes"), ClientType::Web, QString(), true));
    handler->init(-1, server(), QByteArray(), QByteArray());
    QList<LoginResponse> answers;
    // The slot takes over the response: it keeps a copy and deletes the original. The cast is
    // unchecked and relies on this handler emitting nothing but a LoginResponse.
    QObject::connect(handler, &RequestHandler::responseCreated, [&](Response* response) {
        answers.append(*static_cast<LoginResponse*>(response));
        delete response;
    });
    handler->startAndDeleteLater();
    ASSERT_TRUE(test_support::waitUntil([&] { return !answers.isEmpty(); }));
    // Keeps the event loop running a little longer, so that a second answer or a late removal of
    // the session would show up in the checks below.
    spin(50);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].requestId(), 5);
    EXPECT_EQ(answers[0].status(), LoginResponseStatus::Success);
    EXPECT_EQ(answers[0].userId(), userId);
    EXPECT_NE(pool()->findUserSessionByUserSessionId(answers[0].userSessionId()), nullptr);
}

// A client that does not wait for its login's answer: what it sends right behind it, large
// frames too, is served after the answer as the logged-in user's, in order.
TEST_F(LoginTest, RequestsRightBehindALoginAreServedInOrderWithItsSession)
{
    addUserWithPassword(QStringLiteral("pia"), QStringLiteral("pw-pia"));
    addUserWithPassword(QStringLiteral("pia-friend"), QStringLiteral("pw-friend"));
    // Both rounds send the same 21 messages; only the password differs, and with it the fate of
    // the large frame.
    for (const bool isRefused : { false, true }) {
        SCOPED_TRACE(isRefused ? "refused" : "accepted");
        const Client client = connectAndHandshake();
        ASSERT_FALSE(client.connection.isNull());
        client.client->clearMessages();
        const LoginRequest login(nextRequestId(), QStringLiteral("pia"),
            isRefused ? QStringLiteral("wrong") : QStringLiteral("pw-pia"), ClientType::Windows,
            QString(), true);
        // Owns the requests while the list below holds bare pointers to them. Since each request
        // is allocated separately, the pointers stay valid when the vector grows.
        std::vector<std::unique_ptr<SearchUserRequest>> searches;
        QList<const NetworkMessage*> messages { &login };
        // Past the largest frame a connection without a session may send.
        const QString large = QStringLiteral("pia")
            + QString(tcp_connection_impl::TcpSocketWorker::MaxDataFrameSizeBeforeLogin,
                QLatin1Char(' '));
        // The large search is the eighth of twenty, so ordinary ones stand before and behind it,
        // and a frame served out of turn would break the order checked below. Its text is "pia"
        // plus padding, three characters more than the limit, and it is expected to find the same
        // users as the short one.
        for (int i = 0; i < 20; ++i) {
            searches.push_back(std::make_unique<SearchUserRequest>(
                nextRequestId(), i == 7 ? large : QStringLiteral("pia")));
            messages.append(searches.back().get());
        }
        // One write puts the searches right behind the login, so they can reach the server before
        // the login is decided. Waiting for the answer first would miss the case under test.
        client.client->sendInOneWrite(messages);
        if (isRefused) {
            // Refused, the connection has no session: its large frame closes it, as ever.
            EXPECT_TRUE(client.client->waitForDisconnected(20000));
            // A refused login leaves no search answers to check.
            continue;
        }
        // The answers, in order, beside the session's events.
        QList<QSharedPointer<NetworkMessage>> received;
        ASSERT_TRUE(test_support::waitUntil(
            [&] {
                // The condition is evaluated repeatedly over the whole message list, so the result
                // is rebuilt each time; otherwise messages seen earlier would be counted again.
                received.clear();
                for (const auto& message : client.client->messages()) {
                    if (message->type() == NetworkMessageType::LoginResponse
                        || message->type() == NetworkMessageType::SearchUserResponse) {
                        received.append(message);
                    }
                }
                return received.size() == 1 + 20;
            },
            20000));
        // The cast gives null if a search answer came first, so this also checks that the login
        // was answered before any search.
        const auto response = received.first().dynamicCast<LoginResponse>();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status(), LoginResponseStatus::Success);
        // Index 0 holds the login answer, so the answer to search i is at i + 1. Comparing request
        // ids then proves the order, the large search at i = 7 included.
        for (int i = 0; i < 20; ++i) {
            const auto found = received[i + 1].dynamicCast<SearchUserResponse>();
            ASSERT_TRUE(found) << i << " " << received[i + 1]->toString().toStdString();
            EXPECT_EQ(found->requestId(), searches[size_t(i)]->requestId()) << i;
            // Served as the user's: the search found her and her friend.
            EXPECT_EQ(found->foundUsers().users().size(), 2) << i;
        }
        EXPECT_EQ(client.client->countOfType(NetworkMessageType::ServerErrorEvent), 0);
    }
}

} // namespace
} // namespace handshake_login_test
