// The processor in a real server over a real engine, reached by real TLS clients: what each kind
// of message gets before login, on denial and when nothing handles it; and that every request
// ends in an answer or a close when its storage fails or its handler makes no progress.
#include "network_message_processor/src/NetworkMessageProcessor.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/TypingStateBroadcast.h"
#include "client_server_protocol/src/diagnostics/ping/UdpPingRequest.h"
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LogoutRequest.h"
#include "client_server_protocol/src/invitations/AcceptInviteRequest.h"
#include "client_server_protocol/src/invitations/DeclineInviteRequest.h"
#include "client_server_protocol/src/invitations/SendInviteRequest.h"
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "client_server_protocol/src/user/update/SetUserPasswordResponse.h"
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "engine/src/Engine.h"
#include "network_message_processor/src/RequestHandler.h"
#include "network_message_processor/src/impl/NetworkMessageProcessorImpl.h"
#include "network_message_processor/src/impl/PermissionChecker.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "network_message_processor/tests/PasswordPoolGate.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "network_message_processor/tests/StorageFailureCatcher.h"
#include "serialization/src/FlatSet.h"
#include "server/src/NetworkMessageStatistician.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionExpirer.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "storage/src/SQLiteDatabase.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <memory>

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

// Every new text message is refused by the storage, as a full disk would refuse it.
const QString kRefuseTextMessages
    = QStringLiteral("CREATE TRIGGER REFUSE BEFORE INSERT ON TEXT_MESSAGE BEGIN SELECT "
                     "RAISE(ABORT, 'refused'); END");
// Undoes kRefuseTextMessages. The two belong in pairs: SQLite reports an error when the trigger to
// create already exists or the one to drop is missing.
const QString kAllowTextMessages = QStringLiteral("DROP TRIGGER REFUSE");

// Runs each test with an administrator, alice, and two users without that role, bob and carol.
// Most tests send messages from real clients and judge the server by what comes back; the others
// call the processor directly or read its counters.
class NetworkMessageProcessorTest : public ProcessorServerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because addUser works on the server and storage it
        // prepares. The name bob matters beyond this point: the expected log lines spell it out.
        ProcessorServerFixture::SetUp();
        m_admin = addUser(QStringLiteral("alice"), true);
        m_user = addUser(QStringLiteral("bob"));
        m_other = addUser(QStringLiteral("carol"));
    }

    network_message_processor_impl::NetworkMessageProcessorImpl* processorImpl() const
    {
        // Found through the server's object tree, so it is the processor that serves the test's
        // clients. The result is null when the server has no such child.
        return server()->findChild<network_message_processor_impl::NetworkMessageProcessorImpl*>();
    }
    /// Whether a request that waits for password work is part of this build.
    static bool hasHoldingHandler()
    {
        // The handler table itself is asked, so a build without this handler skips the tests that
        // need it rather than failing them.
        return network_message_processor_impl::RequestHandlerFactory::tables().loggedIn.contains(
            NetworkMessageType::SetUserPasswordRequest);
    }
    /// A wrong current password: the check runs on the password pool, and the answer is a
    /// refusal that changes nothing.
    SetUserPasswordRequest wrongPasswordChange(int requestId) const
    {
        // The new password is irrelevant, because the check of the current one fails first. The
        // same change can therefore be sent again on a later connection and gets the same refusal.
        return SetUserPasswordRequest(
            requestId, m_user, QStringLiteral("not-the-password"), QStringLiteral("New-Secret-1"));
    }
    // Both handlers have to be present, since the storage test fails one write and one read in the
    // same run.
    static bool hasTextMessageHandlers()
    {
        const auto& loggedIn
            = network_message_processor_impl::RequestHandlerFactory::tables().loggedIn;
        return loggedIn.contains(NetworkMessageType::CreateTextMessageRequest)
            && loggedIn.contains(NetworkMessageType::TextMessagesRequest);
    }
    static CreateTextMessageRequest textMessage(int requestId, qint64 roomId)
    {
        // The text is built from the request id, so request 32 carries "text 32" and messages of
        // one test stay distinct.
        return CreateTextMessageRequest(requestId, roomId, 0, TextMessageType::Regular,
            TextMarkupType::TextPlain, QStringLiteral("text %1").arg(requestId), QByteArray());
    }
    /// Runs the statements on a connection of the test's own, after the server's pass.
    void execBehindTheBack(const QString& sql) const
    {
        // Pending events of this thread run first, so that work the server has queued is done
        // before a second connection changes the file. SQLite allows one writer at a time, and an
        // open write transaction would get in the way of the statement.
        QCoreApplication::processEvents();
        SQLiteDatabase database(m_stack.databaseFilePathName());
        database.exec(sql);
    }
    /// The request ids of the responses that reached the client, in arrival order (an event for
    /// the session may come in between at any time).
    static QList<int> answeredIds(const Client& client)
    {
        QList<int> ids;
        for (const auto& message : client.client->messages()) {
            // The cast gives null for whatever is not a response, which drops events but keeps
            // error responses: a denial counts as an answer too.
            if (const auto* response = dynamic_cast<const Response*>(message.get()))
                ids.append(response->requestId());
        }
        return ids;
    }
    static bool isAnswered(const Client& client, int requestId)
    {
        // Polls for up to 20 seconds and ends as soon as the id turns up. Only the id is compared,
        // so a refusal satisfies it as well as a success.
        return test_support::waitUntil(
            [&] { return answeredIds(client).contains(requestId); }, 20000);
    }

    // The ids stay -1 until SetUp has added the users.
    qint64 m_admin = -1;
    qint64 m_user = -1;
    qint64 m_other = -1;
};

TEST_F(NetworkMessageProcessorTest, AnswersMessagesBeforeLoginWithTheLoginFirstEvent)
{
    // A request, a broadcast, a response and an invitation: the mix shows that the missing login
    // decides the reply, whatever the kind of message and whether or not a handler exists for it.
    const QList<std::shared_ptr<NetworkMessage>> messages {
        std::make_shared<DeleteRoomRequest>(11, 5),
        std::make_shared<TypingStateBroadcast>(m_user, 5, true, -1, 0),
        std::make_shared<LoginResponse>(12, LoginResponseStatus::Success, QByteArray(), 7, false),
        std::make_shared<SendInviteRequest>(13, 5, m_other),
    };
    Client client = connectClient();
    // What the connection has received up to the marker is thrown away, so that the events read
    // below are replies to the messages of this test.
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    client.client->clearMessages();
    for (const auto& message : messages) {
        SCOPED_TRACE(message->toString().toStdString());
        client.client->send(*message);
        // Waiting for the reply before the next send ties each event to its message.
        EXPECT_EQ(nextServerError(client),
            QStringLiteral("You need to login first to perform this action: ")
                + message->toString());
    }
}

TEST_F(NetworkMessageProcessorTest, TheLoginFirstEventShowsALargeMessageCutToTheBound)
{
    // Fits the frames of a connection without a session, with a text form longer than the bound.
    const ServerErrorEvent large(QString(100000, QLatin1Char('e')));
    Client client = connectClient();
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    client.client->clearMessages();
    client.client->send(large);
    const QString text = nextServerError(client);
    const QString opening = QStringLiteral("You need to login first to perform this action: ");
    EXPECT_TRUE(text.startsWith(opening + QStringLiteral("ServerErrorEvent[m_explanation=eee")))
        << text.left(120).toStdString();
    // The bound covers the message's text alone, with the three closing dots counted in it. The
    // opening adds its own 48 characters on top.
    EXPECT_EQ(text.size(), opening.size() + BoundedText::DefaultMaxLength);
    EXPECT_TRUE(text.endsWith(QStringLiteral("eee...")));
    // A message of more than 16 KiB with a short form of its own shows that form whole.
    const SetUserPictureRequest picture(7, 3, QByteArray(16400, '\x01'), UserPictureProperties());
    // 16400 bytes are just over 16 KiB (16384). The text form names the size instead of the bytes
    // and so stays short; cutting by the size of the message rather than of its text would break
    // this case.
    client.client->send(picture);
    EXPECT_EQ(nextServerError(client),
        opening
            + QStringLiteral("SetUserPictureRequest[m_userId=3, m_userPictureData.size()=16400, "
                             "m_userPictureProperties=QString UserPictureProperties[]]"));

    // A compressed frame that would inflate to 60 MiB is refused before it is inflated, and the
    // connection goes on being served.
    const ServerErrorEvent huge(QString::fromLatin1(QByteArray(60 * 1024 * 1024, 'h')));
    const QByteArray frame = tcp_connection_test::TestProtocolClient::frame(huge, true);
    // The compressed frame has to be smaller than the limit of 135168 in the warning below.
    // Otherwise it could be refused for its own size and the check on the inflated size would not
    // be tested.
    ASSERT_LT(frame.size(), 100000);
    test_support::LogCapture log;
    client.client->sendRaw(frame);
    const DeleteRoomRequest after(14, 5);
    client.client->send(after);
    // The next event belongs to the later request, which shows two things: the refused frame got
    // no event of its own, and the connection still reads what follows it.
    EXPECT_EQ(nextServerError(client), opening + after.toString());
    // Read after that reply on purpose: frames of one connection are taken in order, so the
    // warning has been logged by now.
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("more than the limit of 135168")), 1);
}

TEST_F(NetworkMessageProcessorTest, StartsTheHandlerOfEachRequestAndDeliversItsAnswer)
{
    if (!network_message_processor_impl::RequestHandlerFactory::tables().sessionFree.contains(
            NetworkMessageType::HandshakeRequest)) {
        GTEST_SKIP() << "the handshake handler is not part of this build";
    }
    // One request object serves both connections. The answer has to echo id 91 each time, whatever
    // the login state.
    const HandshakeRequest handshake(
        91, 21, HostPort(QStringLiteral("127.0.0.1"), m_port), FlatSet<short>());
    // A session-free request is served before login and on a logged-in connection alike.
    Client anonymous = connectClient();
    anonymous.client->send(handshake);
    const auto first = next<HandshakeResponse>(anonymous, NetworkMessageType::HandshakeResponse);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->requestId(), 91);

    Client loggedIn = connectLoggedIn(m_user);
    loggedIn.client->send(handshake);
    const auto second = next<HandshakeResponse>(loggedIn, NetworkMessageType::HandshakeResponse);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->requestId(), 91);

    // A granted request of the session reaches its own handler, which answers once.
    loggedIn.client->send(LogoutRequest(92));
    const auto logout = next<LogoutResponse>(loggedIn, NetworkMessageType::LogoutResponse);
    ASSERT_TRUE(logout);
    EXPECT_EQ(logout->requestId(), 92);
    EXPECT_FALSE(logout->error().hasError());
    // The disconnect is awaited before the count below. Once the connection is gone no second
    // LogoutResponse can arrive, so a count of 1 is final.
    EXPECT_TRUE(loggedIn.client->waitForDisconnected());
    EXPECT_EQ(loggedIn.client->countOfType(NetworkMessageType::LogoutResponse), 1);
}

TEST_F(NetworkMessageProcessorTest, AnswersADenialInTheFormOfTheMessage)
{
    Client client = connectLoggedIn(m_user);
    const SetUserAdminRoleRequest promote(21, m_other, true);
    // The expected text comes from the permission checker itself, so this part tests the form in
    // which a denial travels and not its wording.
    const QString promoteDenial
        = network_message_processor_impl::PermissionChecker(m_user, engine())
              .checkPermission(promote)
              .displayText();
    // Guards the comparison below: had the checker granted the request, its text would not be a
    // denial and the test would prove nothing.
    ASSERT_TRUE(promoteDenial.startsWith(QStringLiteral("Permission denied")));

    // A request with an error-response form gets that response, with its request id.
    client.client->send(promote);
    // The denial comes back as the request's own response type, which lets a client match it to
    // the request by id. The event used further down carries no id to check.
    const auto promoteAnswer
        = next<SetUserAdminRoleResponse>(client, NetworkMessageType::SetUserAdminRoleResponse);
    ASSERT_TRUE(promoteAnswer);
    EXPECT_EQ(promoteAnswer->requestId(), 21);
    EXPECT_EQ(promoteAnswer->error().errorText(), promoteDenial);

    client.client->send(UdpPingRequest(22));
    const auto udpAnswer = next<UdpPingResponse>(client, NetworkMessageType::UdpPingResponse);
    ASSERT_TRUE(udpAnswer);
    EXPECT_EQ(udpAnswer->requestId(), 22);
    EXPECT_EQ(
        udpAnswer->error().errorText(), QStringLiteral("Permission denied: Unsupported Protocol."));

    // A request without such a form, and anything that is not a request, get the event.
    test_support::LogCapture log;
    client.client->send(ServerHealthRequest(23));
    EXPECT_EQ(nextServerError(client), QStringLiteral("Permission denied: Admin rights required."));
    EXPECT_EQ(log.count(QtWarningMsg,
                  QStringLiteral("Permission denied, operation 'ServerHealthRequest', user 'bob', "
                                 "denial reason: 'Admin rights required'")),
        1);

    // A response is a message that a client has no reason to send. After login it is refused by
    // the permission check, with its text form in the reason, while before login it gets the
    // login-first event.
    const LoginResponse fromClient(24, LoginResponseStatus::Success, QByteArray(), 7, false);
    client.client->send(fromClient);
    EXPECT_EQ(nextServerError(client),
        QStringLiteral("Permission denied: PermissionManager: Unexpected NetworkMessage: ")
            + fromClient.toString() + QLatin1Char('.'));
}

TEST_F(NetworkMessageProcessorTest, AnswersGrantedMessagesWithoutHandlerAsUnhandled)
{
    // These requests pass the permission check for an ordinary user, so the reply comes from the
    // step after it, where no handler is found.
    Client client = connectLoggedIn(m_user);
    const QList<std::pair<std::shared_ptr<NetworkMessage>, QString>> cases {
        { std::make_shared<SendInviteRequest>(31, 5, m_other),
            QStringLiteral("Unhandled case: 248") },
        { std::make_shared<AcceptInviteRequest>(32, 5, m_other),
            QStringLiteral("Unhandled case: 251") },
        { std::make_shared<DeclineInviteRequest>(33, 5, m_other),
            QStringLiteral("Unhandled case: 254") },
    };
    for (const auto& [message, expected] : cases) {
        // Sent one at a time, since the event names just a number: 248, 251 or 254. The test that
        // measures messages expects 248 for SendInviteRequest too, so a change of that number has
        // to reach both places.
        client.client->send(*message);
        EXPECT_EQ(nextServerError(client), expected);
    }
}

TEST_F(NetworkMessageProcessorTest, EveryMessageOfASessionKeepsItAlive)
{
    // The session is created here rather than by the login helper because the test needs the
    // pointer to read the time of last use.
    UserSession* session = createSession(m_user);
    Client client = connectClientFor(session);
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    // Denied and unhandled messages count as use as much as served ones.
    const QList<std::shared_ptr<NetworkMessage>> messages {
        std::make_shared<ServerHealthRequest>(41),
        std::make_shared<SendInviteRequest>(42, 5, m_other),
    };
    for (const auto& message : messages) {
        const qint64 before = session->userSessionExpirer()->lastAccessedByClientUtcMillis();
        // The clock has to move past the stored time first. If both stood at 1000, a correct
        // update would write 1000 again and the strict comparison below would fail.
        ASSERT_TRUE(
            test_support::waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > before; }));
        client.client->clearMessages();
        client.client->send(*message);
        // The content of the reply does not matter here. Its arrival shows that the server has
        // dealt with the message, so the time can be read without a race.
        EXPECT_NE(nextServerError(client), QStringLiteral("<none>"));
        EXPECT_GT(session->userSessionExpirer()->lastAccessedByClientUtcMillis(), before);
    }
}

TEST_F(NetworkMessageProcessorTest, OffersTheWebApiNoHandlerForUnknownTypesAndSendsNothing)
{
    // This client is there to watch: the calls below go straight to the processor, and nothing of
    // them may show up on a connection.
    Client client = connectLoggedIn(m_admin);
    // Neither form knows the invitations or a response; the web API decides their answer.
    const QList<std::shared_ptr<Request>> requests {
        std::make_shared<SendInviteRequest>(51, 5, m_other),
        std::make_shared<DeleteRoomRequest>(52, 5),
    };
    for (const auto& request : requests) {
        EXPECT_EQ(m_processor->tryCreateRequestHandler(*request), nullptr);
        // The form with a user id and a key is tried with the invitation alone. DeleteRoomRequest
        // is checked against the form without a session only.
        if (request->type() == NetworkMessageType::SendInviteRequest) {
            EXPECT_EQ(m_processor->tryCreateRequestHandler(*request, m_admin, QByteArray(32, 'a')),
                nullptr);
        }
    }
    // Counting up to a marker gives zero a meaning: an event sent by the calls above would have
    // arrived before the marker.
    EXPECT_EQ(countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent), 0);
    EXPECT_EQ(m_processor->server(), server());
}

TEST_F(NetworkMessageProcessorTest, WebApiPermissionCheckLogsTheDenial)
{
    test_support::LogCapture log;
    // Three calls cover the cases: bob is denied, an id that belongs to no user is denied, and the
    // administrator is granted.
    const Permission denied = m_processor->checkPermission(ServerHealthRequest(61), m_user);
    EXPECT_EQ(denied.displayText(), QStringLiteral("Permission denied: Admin rights required."));
    const Permission unknownUser = m_processor->checkPermission(ServerHealthRequest(62), 987654);
    EXPECT_TRUE(unknownUser.isDenied());
    const Permission granted = m_processor->checkPermission(ServerHealthRequest(63), m_admin);
    EXPECT_TRUE(granted.isGranted());
    EXPECT_EQ(log.count(QtWarningMsg,
                  QStringLiteral("Permission denied, operation 'ServerHealthRequest', user 'bob', "
                                 "denial reason: 'Admin rights required'")),
        1);
    EXPECT_EQ(log.count(QtWarningMsg,
                  QStringLiteral("Permission denied, operation 'ServerHealthRequest', user '', "
                                 "denial reason: 'Admin rights required'")),
        1);
    // The total closes the gap left by the two exact counts: one line for bob and one with an
    // empty name make 2, so the granted call has logged no denial.
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Permission denied")), 2);
}

TEST_F(NetworkMessageProcessorTest, StatelessRequestsAreUnsupported)
{
    // Asked as the administrator, who is granted this request elsewhere, so the error text cannot
    // stem from a lack of rights.
    const RequestResult result
        = m_processor->handleStatelessRequest(ServerHealthRequest(71), m_admin);
    EXPECT_EQ(result.m_errorText, QStringLiteral("Unsupported"));
    EXPECT_TRUE(result.m_response.isNull());
    EXPECT_EQ(result.toString(),
        QStringLiteral("RequestResult[m_response=nullptr, m_errorText=Unsupported]"));

    // Also through the meta-object system, which is how it is reached.
    RequestResult invoked;
    const ServerHealthRequest request(72);
    // The call is looked up by name and argument types at run time, so a renamed or changed method
    // still compiles and fails here. The direct connection runs it in this thread, and the result
    // is filled in when invokeMethod returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_processor, "handleStatelessRequest",
        Qt::DirectConnection, Q_RETURN_ARG(RequestResult, invoked),
        Q_ARG(const client_server_protocol::Request&, request), Q_ARG(qint64, m_admin)));
    EXPECT_EQ(invoked.m_errorText, QStringLiteral("Unsupported"));
}

TEST_F(NetworkMessageProcessorTest, MeasuresEveryMessageWithItsOwnStatistician)
{
    const auto statisticians = server()->findChildren<NetworkMessageStatistician*>(
        QStringLiteral("[TCP] NetworkMessageStatistician"));
    // Must hold before first() is used below. The search goes by object name, so a statistician
    // under another name is not counted.
    ASSERT_EQ(statisticians.size(), 1);
    Client client = connectLoggedIn(m_user);
    client.client->send(SendInviteRequest(81, 5, m_other));
    // The reply is awaited so that the message has been processed when the figures are dumped.
    EXPECT_EQ(nextServerError(client), QStringLiteral("Unhandled case: 248"));
    // The capture starts after the message was served. The name found in the log therefore comes
    // from the dump and not from a line logged while serving it.
    test_support::LogCapture log;
    statisticians.first()->dump();
    EXPECT_TRUE(log.contains(QStringLiteral("SendInviteRequest")));
}

TEST_F(NetworkMessageProcessorTest, RequestsBehindOneWaitingForPasswordWorkAreAnsweredAfterIt)
{
    if (!hasHoldingHandler())
        GTEST_SKIP() << "the password change handler is not part of this build";
    Client client = connectLoggedIn(m_user);
    Client other = connectLoggedIn(m_other);
    // With the gate closed no password work gets done, so request 31 stays unanswered for as long
    // as the test wants. Both clients are logged in before that.
    PasswordPoolGate gate(engine()->passwordWorkPool());
    ASSERT_TRUE(gate.isClosed());

    client.client->send(wrongPasswordChange(31));
    client.client->send(SetUserAdminRoleRequest(32, m_other, true));
    client.client->send(SetUserAdminRoleRequest(33, m_other, true));
    // Two and not three: request 31 is already with its handler, and the count covers those
    // waiting behind it, 32 and 33.
    ASSERT_TRUE(test_support::waitUntil([&] { return processorImpl()->heldMessageCount() == 2; }));
    // A message that is no request is not held, and another connection is served meanwhile.
    const LoginResponse notARequest(34, LoginResponseStatus::Success, QByteArray(), 7, false);
    client.client->send(notARequest);
    // This reply overtakes 32 and 33, which arrived earlier. The order is kept among requests, not
    // among all messages.
    EXPECT_TRUE(nextServerError(client).endsWith(notARequest.toString() + QLatin1Char('.')));
    other.client->send(SetUserAdminRoleRequest(35, m_user, true));
    const auto otherAnswer
        = next<SetUserAdminRoleResponse>(other, NetworkMessageType::SetUserAdminRoleResponse);
    ASSERT_TRUE(otherAnswer);
    // The other connection gets its answer while the gate is still closed, so the hold applies to
    // one connection and not to the server.
    EXPECT_EQ(otherAnswer->requestId(), 35);
    EXPECT_EQ(client.client->countOfType(NetworkMessageType::SetUserPasswordResponse), 0);
    EXPECT_EQ(client.client->countOfType(NetworkMessageType::SetUserAdminRoleResponse), 0);

    gate.open();
    ASSERT_TRUE(test_support::waitUntil([&] { return answeredIds(client).size() >= 3; }));
    // Requests 32 and 33 are plain denials that need no password work and could have been answered
    // at once. That they follow 31 shows the hold keeps the order of arrival.
    EXPECT_EQ(answeredIds(client), (QList<int> { 31, 32, 33 }));
    const auto refusal
        = next<SetUserPasswordResponse>(client, NetworkMessageType::SetUserPasswordResponse);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->error().errorText(),
        QStringLiteral("Provided current password and real current password do not match."));
    EXPECT_TRUE(test_support::waitUntil([&] { return processorImpl()->heldMessageCount() == 0; }));

    // Nothing held any more: the next request is answered at once.
    client.client->send(SetUserAdminRoleRequest(36, m_other, true));
    ASSERT_TRUE(test_support::waitUntil([&] { return answeredIds(client).size() >= 4; }));
    EXPECT_EQ(answeredIds(client).constLast(), 36);
}

TEST_F(NetworkMessageProcessorTest, PipelinedCreationsAreAllAnsweredInOrderWhileTheirReadingWaits)
{
    Client admin = connectLoggedIn(m_admin);
    // The test has an effect only while the 200 requests outnumber this bound; with fewer,
    // everything could be read at once and no reading would have to wait.
    const int bound = TcpConnectionPool::maxWaitingReceivedMessagesPerConnection();
    PasswordPoolGate gate(engine()->passwordWorkPool());
    ASSERT_TRUE(gate.isClosed());

    // An administrator's tool creates 200 users in one write: each creation waits for password
    // work and holds the requests behind it.
    constexpr int kCount = 200;
    QList<CreateUserRequest> creations;
    for (int i = 0; i < kCount; ++i) {
        creations.append(CreateUserRequest(
            1000 + i, QStringLiteral("piped%1").arg(i), QStringLiteral("Piped-pw-1"), {}));
    }
    QList<const NetworkMessage*> batch;
    // The batch points into the list of creations, so that list has to be complete by now and
    // outlive the send. A later append could move its elements and leave the pointers dangling.
    for (const CreateUserRequest& creation : std::as_const(creations))
        batch.append(&creation);
    admin.client->sendInOneWrite(batch);

    // What waits for the main thread stays within the connection's bound: the rest is not
    // read yet.
    ASSERT_TRUE(test_support::waitUntil([&] { return processorImpl()->heldMessageCount() > 0; }));
    int mostHeld = 0;
    int mostWaiting = 0;
    // Used as a sampler: the condition never holds, so it is evaluated again and again for the
    // full 500 ms and records the peaks. The return value is ignored on purpose.
    test_support::waitUntil(
        [&] {
            mostHeld = std::max(mostHeld, processorImpl()->heldMessageCount());
            mostWaiting = std::max(mostWaiting, TcpConnectionPool::waitingReceivedMessageCount());
            return false;
        },
        500);
    // One less than the bound is allowed because the request already with its handler is not among
    // the held ones. With a bound of 8, for example, a peak of 7 or 8 would pass.
    EXPECT_GE(mostHeld, bound - 1);
    EXPECT_LE(mostHeld, bound);
    EXPECT_LE(mostWaiting, bound);
    // Reaching the bound delays the reading; it must not cost the client its connection.
    EXPECT_FALSE(admin.client->wasDisconnected());

    // Every one is answered, in order, without an error, on the same connection.
    gate.open();
    // Collected afresh on each call, as answers keep arriving. The cast leaves out events, which
    // would otherwise shift the positions compared below.
    const auto answers = [&] {
        QList<QSharedPointer<CreateUserResponse>> answers;
        for (const auto& message : admin.client->messages()) {
            if (auto answer = message.dynamicCast<CreateUserResponse>())
                answers.append(answer);
        }
        return answers;
    };
    // Up to five minutes, as 200 creations each need password work. The assertion also protects
    // the loop below, which reads positions 0 to 199.
    ASSERT_TRUE(test_support::waitUntil([&] { return answers().size() >= kCount; }, 300000))
        << answers().size() << " answered";
    const auto answered = answers();
    for (int i = 0; i < kCount; ++i) {
        // Position and id have to agree: the first answer carries 1000 and the last 1199, so a
        // swapped, lost or doubled answer shows up.
        EXPECT_EQ(answered.at(i)->requestId(), 1000 + i);
        EXPECT_TRUE(answered.at(i)->error().errorText().isEmpty())
            << answered.at(i)->error().errorText().toStdString();
    }
    EXPECT_TRUE(admin.client->isConnected());
    EXPECT_FALSE(engine()
                     ->userEngine()
                     ->findUserByUserName(QStringLiteral("piped%1").arg(kCount - 1))
                     .isNull());
    // Each answered request has to give back its place in the count. One that did not would shrink
    // what the connection may still read.
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return TcpConnectionPool::waitingReceivedMessageCount() == 0; }));
}

TEST_F(NetworkMessageProcessorTest, ARequestWhoseStorageFailsClosesItsConnectionAndOthersAreServed)
{
    if (!hasTextMessageHandlers())
        GTEST_SKIP() << "the text message handlers are not part of this build";
    const qint64 roomId = addPublicRoom({ m_user, m_other });
    // Counts the storage failures, so that the test can demand exactly one per fault and none
    // after the mend.
    StorageFailureCatcher catcher(m_stack.databaseStorage());
    struct Case
    {
        // One fault with its remedy: the statement that breaks the storage, the one that restores
        // it, and the request that runs into it. The request is made on demand because each
        // sending needs a new id.
        const char* label;
        QString fault;
        QString mend;
        std::function<std::shared_ptr<Request>(int requestId)> request;
    };
    const QList<Case> cases {
        // A write: the pass has begun its transaction, so the close waits for its end.
        { "a refused write", kRefuseTextMessages, kAllowTextMessages,
            [&](int requestId) {
                return std::make_shared<CreateTextMessageRequest>(textMessage(requestId, roomId));
            } },
        // A read alone: no transaction holds the close back.
        { "a failing read",
            QStringLiteral("ALTER TABLE TEXT_MESSAGE RENAME TO TEXT_MESSAGE_HIDDEN"),
            QStringLiteral("ALTER TABLE TEXT_MESSAGE_HIDDEN RENAME TO TEXT_MESSAGE"),
            [](int requestId) {
                // While the fault is in place the table is gone under its usual name, so the read
                // fails without any write before it.
                return std::make_shared<TextMessagesRequest>(requestId, FlatSet<qint64> { 987654 });
            } },
    };
    // Each case uses three ids, for the failing request, the other client and the repeat: 101, 102
    // and 103 in the first, 104, 105 and 106 in the second.
    int requestId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Client client = connectLoggedIn(m_user);
        Client other = connectLoggedIn(m_other);
        // The catcher counts on across the cases, so each compares with its own start: the first
        // goes from 0 to 1, the second from 1 to 2.
        const int failures = catcher.count();
        // Both clients are logged in before the storage is broken, which leaves the request below
        // as the one that meets the fault.
        execBehindTheBack(c.fault);
        client.client->send(*c.request(++requestId));
        EXPECT_TRUE(client.client->waitForDisconnected(20000));
        EXPECT_EQ(catcher.count(), failures + 1);
        // The close stands in for the answer. A client that has lost its connection knows the
        // request is over, where silence on an open one would leave it waiting.
        EXPECT_FALSE(answeredIds(client).contains(requestId));
        // Served on as before: another client, and the same client once it has reconnected
        // and the cause is gone.
        other.client->send(SetUserAdminRoleRequest(++requestId, m_user, true));
        EXPECT_TRUE(isAnswered(other, requestId));
        EXPECT_TRUE(other.client->isConnected());
        // The storage is mended before the client returns, so the repeat succeeds on the same
        // server without a restart.
        execBehindTheBack(c.mend);
        Client again = connectLoggedIn(m_user);
        again.client->send(*c.request(++requestId));
        EXPECT_TRUE(isAnswered(again, requestId));
        // Still one more than at the start: neither the other client's request nor the repeat has
        // failed.
        EXPECT_EQ(catcher.count(), failures + 1);
    }
}

TEST_F(NetworkMessageProcessorTest, AFailureBehindAHeldRequestClosesTheConnectionAndStrandsNothing)
{
    if (!hasHoldingHandler() || !hasTextMessageHandlers())
        GTEST_SKIP() << "the password change or text message handlers are not part of this build";
    const qint64 roomId = addPublicRoom({ m_user });
    StorageFailureCatcher catcher(m_stack.databaseStorage());
    Client client = connectLoggedIn(m_user);
    // The trigger affects inserts into TEXT_MESSAGE alone, so the password check in front can
    // still be answered as usual.
    execBehindTheBack(kRefuseTextMessages);
    PasswordPoolGate gate(engine()->passwordWorkPool());
    ASSERT_TRUE(gate.isClosed());

    // The refused message waits behind the password check, the last request behind both.
    const SetUserPasswordRequest held = wrongPasswordChange(31);
    const CreateTextMessageRequest refused = textMessage(32, roomId);
    const SetUserAdminRoleRequest behind(33, m_other, true);
    // One write brings all three in together, in this order, so the second and third arrive while
    // the first is still waiting.
    client.client->sendInOneWrite({ &held, &refused, &behind });
    ASSERT_TRUE(test_support::waitUntil([&] { return processorImpl()->heldMessageCount() == 2; }));
    gate.open();

    EXPECT_TRUE(client.client->waitForDisconnected(20000));
    EXPECT_EQ(catcher.count(), 1);
    // Request 31 was answered before the failure, 32 failed, and 33 was dropped with the
    // connection. An answer to 33 would mean that the server went on past a failed request.
    EXPECT_EQ(answeredIds(client), QList<int> { 31 });
    // Request 33 never reached a handler, so its place in the count has to be given back by the
    // close.
    EXPECT_TRUE(test_support::waitUntil([&] { return processorImpl()->heldMessageCount() == 0; }));

    // Once the cause is gone, the same requests on a new connection are all answered.
    execBehindTheBack(kAllowTextMessages);
    Client again = connectLoggedIn(m_user);
    // The same ids are used again without harm, since answeredIds looks at the messages of the new
    // client alone.
    again.client->sendInOneWrite({ &held, &refused, &behind });
    ASSERT_TRUE(test_support::waitUntil([&] { return answeredIds(again).size() >= 3; }, 20000))
        << answeredIds(again).size() << " answered";
    EXPECT_EQ(answeredIds(again), (QList<int> { 31, 32, 33 }));
    EXPECT_EQ(catcher.count(), 1);
}

TEST_F(NetworkMessageProcessorTest, HeldRequestsThatCanNoLongerBeAnsweredLetGoOfTheirConnection)
{
    if (!hasHoldingHandler())
        GTEST_SKIP() << "the password change handler is not part of this build";
    // A way to end the hold from outside, with a flag for who closes the connection: when the
    // client leaves by itself there is no close by the server to wait for.
    struct Case
    {
        const char* label;
        std::function<void(Client& client)> end;
        bool isClosedByTheServer;
    };
    const QList<Case> cases {
        { "the client goes", [](Client& client) { client.client->disconnectFromServer(); }, false },
        // Its own request would never be answered.
        { "the holding handler is deleted unanswered",
            [this](Client& client) {
                // Deletes the handler that holds the connection before it has answered. The
                // processor has to notice this, or the two requests behind it would wait for ever.
                delete processorImpl()->holdingHandler(client.connection->connectionId());
            },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Client client = connectLoggedIn(m_user);
        PasswordPoolGate gate(engine()->passwordWorkPool());
        ASSERT_TRUE(gate.isClosed());
        const SetUserPasswordRequest held = wrongPasswordChange(51);
        const SetUserAdminRoleRequest first(52, m_other, true);
        const SetUserAdminRoleRequest second(53, m_other, true);
        client.client->sendInOneWrite({ &held, &first, &second });
        ASSERT_TRUE(
            test_support::waitUntil([&] { return processorImpl()->heldMessageCount() == 2; }));
        // The second case deletes this handler. Deleting a null pointer does nothing, so without
        // this check that case could run without ending anything.
        ASSERT_NE(processorImpl()->holdingHandler(client.connection->connectionId()), nullptr);

        // The gate is still closed here, so what the counts below show is the effect of this
        // ending and not of finished password work.
        c.end(client);
        // Nothing stays counted against the connection's reading.
        EXPECT_TRUE(test_support::waitUntil([&] {
            // Both counts have to fall to zero: the processor's own and the pool's, which decides
            // how much more is read.
            return processorImpl()->heldMessageCount() == 0
                && TcpConnectionPool::waitingReceivedMessageCount() == 0;
        }));
        if (c.isClosedByTheServer) {
            EXPECT_TRUE(client.client->waitForDisconnected(20000));
            EXPECT_TRUE(answeredIds(client).isEmpty());
        }
        // Opened after the checks, so the password work of this round runs when its connection is
        // already gone. The next round closes a gate of its own.
        gate.open();
    }
    // Served on as before.
    Client next = connectLoggedIn(m_user);
    next.client->send(SetUserAdminRoleRequest(54, m_other, true));
    EXPECT_TRUE(isAnswered(next, 54));
}

TEST_F(NetworkMessageProcessorTest, AConnectionWhoseHeldRequestsMakeNoProgressIsClosedWithOneLine)
{
    if (!hasHoldingHandler())
        GTEST_SKIP() << "the password change handler is not part of this build";
    // Shortened to 300 ms so that the test need not sit out the regular limit.
    processorImpl()->setMaxMillisWithoutProgress(300);
    Client stalled = connectLoggedIn(m_user);
    // This client sends nothing until the end and so is idle for longer than the limit. It shows
    // that the limit applies to waiting requests and not to quiet connections.
    Client served = connectLoggedIn(m_other);
    // The password check cannot run while the gate is closed: its handler holds the connection
    // without progress.
    PasswordPoolGate gate(engine()->passwordWorkPool());
    ASSERT_TRUE(gate.isClosed());
    test_support::LogCapture log;
    const SetUserPasswordRequest held = wrongPasswordChange(41);
    const SetUserAdminRoleRequest first(42, m_other, true);
    const SetUserAdminRoleRequest second(43, m_other, true);
    stalled.client->sendInOneWrite({ &held, &first, &second });

    EXPECT_TRUE(stalled.client->waitForDisconnected(30000));
    const QString opening
        = QStringLiteral("Closing a connection whose requests made no progress for ");
    // One line for the whole connection, although three requests were lost with it.
    ASSERT_EQ(log.criticalCount(opening), 1) << log.texts().join(QLatin1Char('\n')).toStdString();
    QString line;
    for (const QString& text : log.texts(QtCriticalMsg)) {
        if (text.startsWith(opening))
            line = text;
    }
    // The measured time varies, so the opening stops before the number and this check starts after
    // it. The count queued=2 stands for requests 42 and 43; 41 is named through its handler.
    EXPECT_TRUE(line.contains(QStringLiteral(
        " ms; waitedFor=SetUserPasswordRequestHandler, queued=2, peer=127.0.0.1, userId=%1")
                                  .arg(m_user)))
        << line.toStdString();
    // The held request carries a password, and the line that describes it must not repeat it.
    EXPECT_FALSE(line.contains(QStringLiteral("not-the-password")));
    EXPECT_TRUE(answeredIds(stalled).isEmpty());
    // Checked without waiting: when the client sees the close, the held requests have to be gone
    // already.
    EXPECT_EQ(processorImpl()->heldMessageCount(), 0);

    // A connection that holds nothing is left alone, and the late answer of the stalled
    // handler goes nowhere.
    gate.open();
    served.client->send(SetUserAdminRoleRequest(44, m_user, true));
    EXPECT_TRUE(isAnswered(served, 44));
    EXPECT_TRUE(served.client->isConnected());
    // Opening the gate lets the late password check finish. Neither that nor the request of the
    // other client may log a second close.
    EXPECT_EQ(log.criticalCount(opening), 1);
}

} // namespace

} // namespace network_message_processor_test
