// The handler base on real connections of a real server, and the factory's two tables against
// the request types each form may serve.
#include "network_message_processor/src/RequestHandler.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "client_server_protocol/tests/core/WireTypeTable.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "network_message_processor/tests/MessageOfEveryType.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>
#include <QSet>
#include <QSignalSpy>

#include <memory>

using namespace client_server_protocol;
using network_message_processor_impl::RequestHandlerFactory;

namespace network_message_processor_test {

namespace {

// Number of CountedResponse objects alive. The tests share it, so a test that leaves a response
// undeleted also upsets the zero checks of tests that run after it in the same process.
int g_liveResponses = 0;

// A response that counts its instances, to see who releases it.
class CountedResponse : public DeleteRoomResponse
{
public:
    // The response goes out as a DeleteRoomResponse with a default ResponseError, so the client
    // can wait for it by that type. The request ID is what tells one instance from another in the
    // tests.
    explicit CountedResponse(int requestId)
        : DeleteRoomResponse(requestId, ResponseError())
    {
        ++g_liveResponses;
    }
    // As an override of a virtual destructor it also runs when the object is deleted through a
    // Response pointer, which is how a receiver of responseCreated sees it.
    ~CountedResponse() override { --g_liveResponses; }
};

// A handler that answers within handle(): it sends one event straight to the requester, then
// returns a counted response. It touches no room, so the tests need not create one.
class EchoRequestHandler : public RequestHandler
{
public:
    // The tests pass a temporary request, so the handler keeps a copy. A reference would dangle as
    // soon as the statement that creates the handler ends.
    explicit EchoRequestHandler(const DeleteRoomRequest& request)
        : m_request(request)
    { }

    // The event goes out directly through sendToRequester(), while the response is returned to the
    // caller, which passes it on through responseCreated. Returning null here would count as a
    // missing answer, which is logged and not delivered.
    Response* handle() override
    {
        sendToRequester(ServerErrorEvent(QStringLiteral("before the answer")));
        return new CountedResponse(m_request.requestId());
    }

private:
    DeleteRoomRequest m_request;
};

class RequestHandlerTest : public ProcessorServerFixture
{
protected:
    // The base step runs first because it prepares the server that the rest of the setup relies
    // on.
    void SetUp() override
    {
        ProcessorServerFixture::SetUp();
        m_user = addUser(QStringLiteral("bob"));
    }

    // Holds -1 until SetUp() has run, the same value that a handler without a session reports as
    // its user ID.
    qint64 m_user = -1;
};

// Follows one handler through its whole life: init, start, one event and one answer to the client,
// then the release of both the response and the handler.
TEST_F(RequestHandlerTest, SynchronousHandlerAnswersItsConnectionOnceAndGoes)
{
    // The session is created here and not through connectLoggedIn(), because the test needs the
    // session pointer and its ID for init() and for the lookups.
    UserSession* session = createSession(m_user);
    Client client = connectClientFor(session);
    // Clears out earlier ServerErrorEvents. Without this, nextServerError() below could pick up an
    // old event in place of the one the handler sends.
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    client.client->clearMessages();

    // The handler deletes itself, so the test holds it in a QPointer, which turns null when the
    // object is destroyed and never deletes it.
    QPointer<RequestHandler> handler = new EchoRequestHandler(DeleteRoomRequest(77, 5));
    // init() has to come before the start: the handler finds its session and connection through
    // the server by the IDs given here. The lookups below already work before the handler is
    // started.
    handler->init(m_user, server(), client.connection->connectionId(), session->userSessionId());
    EXPECT_EQ(handler->findRequesterSession(), session);
    EXPECT_EQ(handler->findRequesterConnection(), client.connection.data());
    // The spy must be attached before the start, since the answer is emitted during it. Read just
    // its count: the response pointer it records may already be deleted by the connection.
    QSignalSpy spy(handler.data(), &RequestHandler::responseCreated);
    // The connection takes over the response: it sends it and deletes it afterwards. The wait for
    // g_liveResponses to reach zero at the end depends on this slot.
    QObject::connect(handler.data(), &RequestHandler::responseCreated, client.connection.data(),
        &TcpConnection::sendToClientWithDeletion);
    inEventLoop([&] { handler->startAndDeleteLater(); });

    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(nextServerError(client), QStringLiteral("before the answer"));
    // The client receives a decoded message of its own, not the CountedResponse, so it is the
    // request ID 77 that ties this answer to the request.
    const auto answer = next<DeleteRoomResponse>(client, NetworkMessageType::DeleteRoomResponse);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->requestId(), 77);
    // Deferred deletion happens when control returns to the event loop, so the handler may still
    // exist at this point and has to be waited for.
    EXPECT_TRUE(test_support::waitUntil([&] { return handler.isNull(); }));
    // The count includes the answer that next() already returned, so 1 means that no second answer
    // followed before the marker.
    EXPECT_EQ(countOfTypeUpToMarker(client, NetworkMessageType::DeleteRoomResponse), 1);
    EXPECT_TRUE(test_support::waitUntil([] { return g_liveResponses == 0; }));
}

// Checks that the session and the connection are looked up independently, each by its own ID, and
// that an event for a requester without a connection is dropped.
TEST_F(RequestHandlerTest, HandlersWithoutSessionOrConnectionFindNothingAndSendNothing)
{
    UserSession* session = createSession(m_user);
    Client client = connectClientFor(session);
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    client.client->clearMessages();

    struct Case
    {
        // The expected session is not a field: it follows from sessionId, where an empty ID must
        // give null.
        const char* name;
        qint64 userId;
        QByteArray connectionId;
        QByteArray sessionId;
        bool findsConnection;
    };
    // A session-free handler on a logged-in connection, and a web-API handler of that session.
    const QList<Case> cases {
        { "session-free", -1, client.connection->connectionId(), QByteArray(), true },
        { "web API", m_user, QByteArray(), session->userSessionId(), false },
    };
    // Both cases run against the same client, so the count after the loop is their sum.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This handler lives on the stack and is never started. startAndDeleteLater() must not be
        // called on it, because it would delete an object that was not created with new.
        EchoRequestHandler handler(DeleteRoomRequest(1, 5));
        handler.init(c.userId, server(), c.connectionId, c.sessionId);
        EXPECT_EQ(handler.userId(), c.userId);
        // In the session-free case the connection does belong to a logged-in session, yet the
        // result must be null: the handler goes by the session ID it was given and does not derive
        // one from the connection.
        EXPECT_EQ(handler.findRequesterSession(), c.sessionId.isEmpty() ? nullptr : session);
        EXPECT_EQ(handler.findRequesterConnection() != nullptr, c.findsConnection);
        // In the web API case the session has a live connection, but the handler was given no
        // connection ID, so nothing may reach that client.
        handler.sendToRequester(ServerErrorEvent(QStringLiteral("to the requester")));
    }
    // One event from the session-free handler plus none from the web API handler makes 1. A value
    // of 2 would mean that the event was also sent through the session's connection.
    EXPECT_EQ(countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent), 1);
}

// Covers the three ways an answer can fail to arrive: none is made, a second one is made, or
// nobody is connected to the signal. The handler must go in each case, and no response may leak.
TEST_F(RequestHandlerTest, MissingOrRepeatedAnswersAreLoggedAndNeverDelivered)
{
    // The base handle() answers nothing; the handler still goes.
    {
        test_support::LogCapture log;
        // No init() is needed, as this handler looks up neither a session nor a connection.
        QPointer<RequestHandler> handler = new RequestHandler();
        QSignalSpy spy(handler.data(), &RequestHandler::responseCreated);
        inEventLoop([&] { handler->startAndDeleteLater(); });
        EXPECT_EQ(spy.count(), 0);
        // Two messages are expected for one start: one for the handle() that is not implemented,
        // and one for the null response that results from it.
        EXPECT_EQ(log.criticalCount(QStringLiteral("Not implemented")), 1);
        EXPECT_EQ(log.criticalCount(QStringLiteral("response == nullptr")), 1);
        EXPECT_TRUE(test_support::waitUntil([&] { return handler.isNull(); }));
    }
    // A second finalize is refused and its response released; so is an answer nobody hears.
    {
        test_support::LogCapture log;
        // finalize() is called directly here, without startAndDeleteLater(). The wait for this
        // handler to become null further down shows that finalize() also leads to its deletion.
        QPointer<RequestHandler> handler = new RequestHandler();
        QList<Response*> delivered;
        // The lambda stands in for the connection: it receives the response and, with it, the duty
        // to delete it.
        QObject::connect(handler.data(), &RequestHandler::responseCreated,
            [&](Response* response) { delivered.append(response); });
        // Both calls share one callback, so the deletion that the first one schedules cannot run
        // before the second. Split into two callbacks, the second could find the handler already
        // gone.
        inEventLoop([&] {
            handler->finalize(new CountedResponse(1));
            handler->finalize(new CountedResponse(2));
        });
        // Has to be an ASSERT, because first() on an empty list is invalid.
        ASSERT_EQ(delivered.size(), 1);
        EXPECT_EQ(delivered.first()->requestId(), 1);
        // The first response was delivered, so the test owns it. The second was refused and must
        // not be deleted here.
        delete delivered.first();
        EXPECT_EQ(log.criticalCount(QStringLiteral("finalize called twice")), 1);

        // Nothing is connected to responseCreated on this handler, so no receiver can take the
        // response and the handler's side has to release it.
        QPointer<RequestHandler> unheard = new RequestHandler();
        inEventLoop([&] { unheard->finalize(new CountedResponse(3)); });
        EXPECT_TRUE(test_support::waitUntil([&] { return handler.isNull() && unheard.isNull(); }));
        // Three responses were created: 1 was deleted by the test, 2 was refused and 3 was
        // unheard. Any other way of sharing out the ownership leaves the count above or below
        // zero.
        EXPECT_EQ(g_liveResponses, 0);
    }
}

// Builds a request of each type, offers it to both factory forms and checks the handlers that come
// back. The check runs one way: a returned handler must have its type in the matching set, while a
// listed type for which the factory returns null passes.
TEST_F(RequestHandlerTest, FactoryFormsServeOnlyTheirRequestTypes)
{
    // Types that may be served without a user. When the factory starts to serve another type in
    // this form, the type has to be added here, or the test fails.
    const QSet<int> sessionFree = protocol_test::typeNumbers({ NetworkMessageType::HandshakeRequest,
        NetworkMessageType::TcpPingRequest, NetworkMessageType::LoginRequest,
        NetworkMessageType::InitConnectionRequest, NetworkMessageType::IsUserNameAvailableRequest,
        NetworkMessageType::UserSelfRegistrationRequirementsRequest,
        NetworkMessageType::UserSelfRegistrationRequest,
        NetworkMessageType::SendEmailAddressVerificationCodeRequest,
        NetworkMessageType::CheckEmailAddressVerificationCodeRequest });
    // Kept as a list first, since a set would silently swallow a repeated entry. With one type
    // listed twice, the set is one shorter than the list and the size check stops the test.
    const QList<NetworkMessageType::Value> loggedInTypes { NetworkMessageType::LogoutRequest,
        NetworkMessageType::SetPushNotificationEncryptionKeyRequest,
        NetworkMessageType::RenewWebApiAccessTokenRequest,
        NetworkMessageType::SetUserPushNotificationOptionsRequest,
        NetworkMessageType::CreateTextMessageRequest, NetworkMessageType::UpdateTextMessageRequest,
        NetworkMessageType::DeleteTextMessageRequest,
        NetworkMessageType::SetTextMessagesReadTimestampsRequest,
        NetworkMessageType::SetIssueAssigneesRequest,
        NetworkMessageType::SetTextMessageUserReactionRequest,
        NetworkMessageType::SetTextMessageTypeRequest,
        NetworkMessageType::SetTextMessagePriorityRequest, NetworkMessageType::SetIssueTypeRequest,
        NetworkMessageType::SetIssueStatusRequest,
        NetworkMessageType::SetMeetingDateTimeDurationRequest,
        NetworkMessageType::TextMessageSummaryChecksumsRequest,
        NetworkMessageType::TextMessagePagesRequest,
        NetworkMessageType::TextMessageIdToLastModifiedRequest,
        NetworkMessageType::TextMessagesRequest,
        NetworkMessageType::LatestTextMessagesInRoomRequest,
        NetworkMessageType::TextMessagesInRoomRequest, NetworkMessageType::TextMessageBundleRequest,
        NetworkMessageType::CreatePublicRoomRequest, NetworkMessageType::DeleteRoomRequest,
        NetworkMessageType::RenamePublicRoomRequest, NetworkMessageType::CreatePrivateRoomRequest,
        NetworkMessageType::SetSpecificRoomPermissionsRequest,
        NetworkMessageType::ClearChatHistoryRequest,
        NetworkMessageType::SetAutoAddNewUsersToRoomRequest,
        NetworkMessageType::SetCanUsersSelfAddToRoomRequest,
        NetworkMessageType::SetCanUsersSelfRemoveFromRoomRequest,
        NetworkMessageType::ClonePublicRoomRequest, NetworkMessageType::SetRoomPictureRequest,
        NetworkMessageType::SetRoomArchivedRequest,
        NetworkMessageType::SetPublicRoomModeratorRequest, NetworkMessageType::SetRoomPinnedRequest,
        NetworkMessageType::SetRoomNotificationsMutedRequest, NetworkMessageType::CreateUserRequest,
        NetworkMessageType::SetUserNameRequest, NetworkMessageType::SetUserPasswordRequest,
        NetworkMessageType::SetUserProfileFieldsRequest,
        NetworkMessageType::SetUserAdminRoleRequest, NetworkMessageType::SetUserStatusRequest,
        NetworkMessageType::SearchUserRequest,
        NetworkMessageType::SetPersonalGlobalPermissionsRequest,
        NetworkMessageType::ForceUserToChangeItsPasswordRequest,
        NetworkMessageType::ImportUsersRequest, NetworkMessageType::SetUserPictureRequest,
        NetworkMessageType::UserThumbnailsRequest, NetworkMessageType::UserSessionInfosRequest,
        NetworkMessageType::DeleteUserSessionRequest, NetworkMessageType::UsersToRoomsChartRequest,
        NetworkMessageType::AddUserToPublicRoomRequest,
        NetworkMessageType::RemoveUserFromPublicRoomRequest,
        NetworkMessageType::BasicGlobalPermissionsRequest,
        NetworkMessageType::SetBasicGlobalPermissionsRequest,
        NetworkMessageType::BasicPublicRoomPermissionsRequest,
        NetworkMessageType::SetBasicPublicRoomPermissionsRequest,
        NetworkMessageType::SetPersonalRoomPermissionsRequest,
        NetworkMessageType::BasicPrivateRoomPermissionsRequest,
        NetworkMessageType::SetBasicPrivateRoomPermissionsRequest,
        NetworkMessageType::AddUserToPublicRoomsRequest,
        NetworkMessageType::WebClientOptionsRequest, NetworkMessageType::SetWebClientOptionsRequest,
        NetworkMessageType::AppendAttachmentChunkRequest,
        NetworkMessageType::AttachmentChunkRequest,
        NetworkMessageType::AttachmentSummaryChecksumsRequest,
        NetworkMessageType::AttachmentPagesRequest,
        NetworkMessageType::AttachmentIdToLastModifiedRequest,
        NetworkMessageType::UpdateAttachmentStateRequest,
        NetworkMessageType::AttachmentFileInfoRequest,
        NetworkMessageType::AttachmentThumbnailRequest, NetworkMessageType::CreateAttachmentRequest,
        NetworkMessageType::AttachmentsRequest, NetworkMessageType::SetAttachmentThumbnailRequest,
        NetworkMessageType::RenameAttachmentRequest, NetworkMessageType::DeleteAttachmentRequest,
        NetworkMessageType::SetAttachmentFileChecksumRequest,
        NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest,
        NetworkMessageType::UserPicturesChecksumRequest, NetworkMessageType::UserPictureRequest,
        NetworkMessageType::RoomsByRoomIdsRequest, NetworkMessageType::UsersByUserIdsRequest,
        NetworkMessageType::RoomPicturesChecksumRequest, NetworkMessageType::RoomPictureRequest,
        NetworkMessageType::SetUserSessionDiagnosticSettingsRequest,
        NetworkMessageType::ServerHealthRequest, NetworkMessageType::PingScoresRequest,
        NetworkMessageType::PingTimesRequest, NetworkMessageType::SimulateServerCrashRequest,
        NetworkMessageType::ServerCrashReportsRequest,
        NetworkMessageType::DeleteServerCrashReportsRequest,
        NetworkMessageType::ClearStorageCacheRequest, NetworkMessageType::PresenceStatusesRequest,
        NetworkMessageType::SendNudgeRequest, NetworkMessageType::SetIdleStateRequest,
        NetworkMessageType::SetPresenceStatusRequest,
        NetworkMessageType::SetClientDeviceTokenRequest, NetworkMessageType::FirebaseOptionsRequest,
        NetworkMessageType::StartCallRequest, NetworkMessageType::EndCallRequest,
        NetworkMessageType::AcceptCallRequest, NetworkMessageType::TransmitSvcVideoFrameRequest,
        NetworkMessageType::SendScreenVideoFrameRequest,
        NetworkMessageType::SetRemoteControlEnabledRequest,
        NetworkMessageType::KeyFrameForScreenSharingRequiredRequest,
        NetworkMessageType::TransmitVideoFrameRequest,
        NetworkMessageType::DirectoryServerOptionsRequest,
        NetworkMessageType::SetDirectoryServerOptionsRequest,
        NetworkMessageType::ServerPushNotificationOptionsRequest,
        NetworkMessageType::SetServerPushNotificationOptionsRequest,
        NetworkMessageType::TestPushNotificationRequest,
        NetworkMessageType::SmtpServerOptionsRequest,
        NetworkMessageType::SetSmtpServerOptionsRequest, NetworkMessageType::SendTestEmailRequest,
        NetworkMessageType::UserSelfRegistrationOptionsRequest,
        NetworkMessageType::SetUserSelfRegistrationOptionsRequest,
        NetworkMessageType::ResetServerIdRequest, NetworkMessageType::UserIntercomSummariesRequest,
        NetworkMessageType::SetVoIPDeviceTokenRequest,
        NetworkMessageType::SetUserIntercomSummaryRequest };
    const QSet<int> loggedIn = protocol_test::typeNumbers(loggedInTypes);
    // No type listed twice.
    ASSERT_EQ(loggedIn.size(), loggedInTypes.size());
    // Types that the table of static handlers may hold. None of them appears in the two sets
    // above.
    const QSet<int> relayed = protocol_test::typeNumbers(
        { NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast,
            NetworkMessageType::CameraSnapshotBroadcast, NetworkMessageType::TypingStateBroadcast,
            NetworkMessageType::NotifyScreenSharingFinishedCommand,
            NetworkMessageType::SvcVideoFrameEventConfirmationCommand,
            NetworkMessageType::RemoteUserInputEvent });
    for (const auto type : RequestHandlerFactory::tables().staticHandlers.keys()) {
        EXPECT_TRUE(relayed.contains(int(type))) << int(type);
    }

    // Made-up IDs that the test just reads back from the handlers. The different letters and
    // lengths make a mix-up of the two arguments show in the comparisons.
    const QByteArray connectionId(16, 'c');
    const QByteArray sessionId(32, 's');
    for (const auto& [number, make] : messagesOfEveryType()) {
        // make() returns a bare pointer, so the message is owned here. It is declared before the
        // handlers and therefore outlives them within each pass.
        const std::unique_ptr<NetworkMessage> message(make());
        // The cast gives null for events, broadcasts and other messages that are not requests. The
        // factory forms take a Request, so these are skipped.
        const auto* request = dynamic_cast<const Request*>(message.get());
        if (!request) {
            continue;
        }
        SCOPED_TRACE(message->type().name().toStdString());
        // The form without user and session. It returns null for a type it does not serve, which
        // is a normal result here. The handlers are never started, so the unique_ptr can simply
        // delete them.
        const std::unique_ptr<RequestHandler> free(
            RequestHandlerFactory::tryCreateRequestHandler(*request, server(), connectionId));
        if (free) {
            EXPECT_TRUE(sessionFree.contains(number));
            EXPECT_EQ(free->userId(), -1);
            EXPECT_EQ(free->connectionId(), connectionId);
            EXPECT_TRUE(free->userSessionId().isEmpty());
            EXPECT_EQ(free->server(), server());
        }
        // Tried for the same request whatever the first form returned. As the two sets share no
        // type, a type served by both forms fails one of the two contains() checks.
        const std::unique_ptr<RequestHandler> forUser(
            RequestHandlerFactory::tryCreateRequestHandler(
                *request, m_user, sessionId, server(), connectionId));
        if (forUser) {
            EXPECT_TRUE(loggedIn.contains(number));
            EXPECT_EQ(forUser->userId(), m_user);
            EXPECT_EQ(forUser->userSessionId(), sessionId);
            EXPECT_EQ(forUser->connectionId(), connectionId);
        }
    }
}

} // namespace

} // namespace network_message_processor_test
