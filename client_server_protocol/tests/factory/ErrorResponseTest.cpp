// The typed answers of denied requests: exactly the listed requests have one.
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "client_server_protocol/src/impl/ErrorResponseTypeList.h"
#include "client_server_protocol/src/impl/NetworkMessageTypeList.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgType.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <type_traits>
#include <typeinfo>

using namespace client_server_protocol;

namespace {

struct ExpectedResponse
{
    int responseType;
    const std::type_info* responseClass;
};

// The requests whose error response is the type numbered after them; InitConnectionRequest is
// the one whose response is not.
const NetworkMessageType::Value kAnsweredByTheNextNumber[] = { NetworkMessageType::HandshakeRequest,
    NetworkMessageType::TcpPingRequest, NetworkMessageType::LoginRequest,
    NetworkMessageType::SetUserSessionDiagnosticSettingsRequest,
    NetworkMessageType::UpdateAttachmentStateRequest,
    NetworkMessageType::SetAttachmentThumbnailRequest,
    NetworkMessageType::SimulateServerCrashRequest, NetworkMessageType::LogoutRequest,
    NetworkMessageType::SetUserProfileFieldsRequest, NetworkMessageType::SetUserAdminRoleRequest,
    NetworkMessageType::SetUserPictureRequest, NetworkMessageType::SetUserStatusRequest,
    NetworkMessageType::CreatePublicRoomRequest, NetworkMessageType::DeleteRoomRequest,
    NetworkMessageType::RenamePublicRoomRequest, NetworkMessageType::CreatePrivateRoomRequest,
    NetworkMessageType::SetRoomArchivedRequest, NetworkMessageType::RenameAttachmentRequest,
    NetworkMessageType::DeleteAttachmentRequest, NetworkMessageType::SetPublicRoomModeratorRequest,
    NetworkMessageType::CreateTextMessageRequest, NetworkMessageType::UpdateTextMessageRequest,
    NetworkMessageType::DeleteTextMessageRequest, NetworkMessageType::SetRoomPinnedRequest,
    NetworkMessageType::SetVoIPDeviceTokenRequest, NetworkMessageType::AddUserToPublicRoomRequest,
    NetworkMessageType::RemoveUserFromPublicRoomRequest, NetworkMessageType::SendNudgeRequest,
    NetworkMessageType::SetTextMessagesReadTimestampsRequest,
    NetworkMessageType::SetPushNotificationEncryptionKeyRequest,
    NetworkMessageType::SetBasicGlobalPermissionsRequest,
    NetworkMessageType::SetRoomNotificationsMutedRequest,
    NetworkMessageType::SendScreenVideoFrameRequest, NetworkMessageType::SendInviteRequest,
    NetworkMessageType::AcceptInviteRequest, NetworkMessageType::DeclineInviteRequest,
    NetworkMessageType::DeleteServerCrashReportsRequest,
    NetworkMessageType::SetRemoteControlEnabledRequest,
    NetworkMessageType::SetIssueAssigneesRequest,
    NetworkMessageType::SetAttachmentFileChecksumRequest, NetworkMessageType::SetIdleStateRequest,
    NetworkMessageType::SetPresenceStatusRequest, NetworkMessageType::SetUserIntercomSummaryRequest,
    NetworkMessageType::SetTextMessageUserReactionRequest,
    NetworkMessageType::SetTextMessageTypeRequest,
    NetworkMessageType::SetTextMessagePriorityRequest, NetworkMessageType::SetIssueTypeRequest,
    NetworkMessageType::SetIssueStatusRequest,
    NetworkMessageType::SetMeetingDateTimeDurationRequest,
    NetworkMessageType::DeleteUserSessionRequest,
    NetworkMessageType::SetBasicPublicRoomPermissionsRequest,
    NetworkMessageType::SetSpecificRoomPermissionsRequest,
    NetworkMessageType::SetPersonalGlobalPermissionsRequest,
    NetworkMessageType::SetPersonalRoomPermissionsRequest,
    NetworkMessageType::SetBasicPrivateRoomPermissionsRequest,
    NetworkMessageType::AddUserToPublicRoomsRequest, NetworkMessageType::UdpPingRequest,
    NetworkMessageType::EndCallRequest };

// Written out apart from the factory's list, so that a row lost or misdirected there shows here.
std::map<int, int> expectedResponseTypes()
{
    // Keyed by request number, so a request listed twice collapses into one entry. The map then
    // comes out smaller than the array, which the first test checks before relying on it.
    std::map<int, int> types;
    for (const NetworkMessageType::Value requestType : kAnsweredByTheNextNumber) {
        // For example, EndCallRequest is 419 here, which gives the expected response 420 that a
        // later test also states as a literal.
        types[int(requestType)] = int(requestType) + 1;
    }
    // Both numbers come from the enum because the plus-one rule of the loop does not hold for this
    // pair.
    types[int(NetworkMessageType::InitConnectionRequest)]
        = int(NetworkMessageType::InitConnectionResponse);
    return types;
}

// The request of the class with the given id, decoded from the body a client would send: every
// request body opens with its Int32 request id. The null request's fields are accepted by every
// reader but the meeting time's, which needs a real one.
template <typename Message> Message requestWithId(qint32 requestId)
{
    // Starts from a default-constructed message, so every message class derived from Request has
    // to be default constructible for this helper to compile.
    Message seed;
    // The branch has to be constexpr: the assignment inside compiles only when Message is this one
    // class, and for the others it is discarded.
    if constexpr (std::is_same_v<Message, SetMeetingDateTimeDurationRequest>) {
        seed = SetMeetingDateTimeDurationRequest(
            0, 42, DateTimeDuration(1767225600000, 90 * 60 * 1000));
    }
    // A separate byte array is kept because the id is patched into the encoded form. This way no
    // class needs an id setter or a constructor call of its own here.
    QByteArray body = seed.toArgs().data();
    // The tag byte, then the four little-endian bytes of the id.
    EXPECT_EQ(body.at(0), char(ArgType::Int32)) << typeid(Message).name();
    // Overwrites the id in place, after the tag byte, and leaves the remaining fields as the seed
    // encoded them. For id 1419, which is 0x58B, the bytes become 8B 05 00 00. The fixed byte
    // order makes the result the same on every host.
    qToLittleEndian(requestId, body.data() + 1);
    // The checks in this helper are EXPECT and not ASSERT, because a fatal gtest assertion needs a
    // function returning void and this one returns a Message.
    ArgList args;
    EXPECT_TRUE(ArgList::fromByteArray(body, &args)) << typeid(Message).name();
    return Message::fromArgs(args);
}

// Checks one message class from the list. It returns void so that ASSERT can be used; a failed
// ASSERT leaves only this call, and the calling test goes on with the next class. The number of
// answered requests goes out through the pointer, since it adds up over all the calls.
template <typename Message>
void checkErrorResponse(int number, const std::map<int, int>& expected,
    const std::map<int, const std::type_info*>& classes, int* answered)
{
    // Classes not derived from Request compile to an empty body, so the caller can pass the whole
    // message list without sorting out responses and other messages first.
    if constexpr (std::is_base_of_v<Request, Message>) {
        // The id depends on the message number, so a response carrying a default or constant id
        // fails the comparison below.
        const Message request = requestWithId<Message>(1000 + number);
        // Confirms that the patched id survived decoding; otherwise the id comparison on the
        // response would prove nothing.
        ASSERT_EQ(request.requestId(), 1000 + number);
        const ResponseError error(QStringLiteral("Permission denied"));
        // Declared after the request is decoded and just before the call under test. The empty-log
        // check applies to both outcomes, so an unanswered request must be turned down silently
        // too.
        test_support::LogCapture log;
        const QSharedPointer<Response> response
            = NetworkMessage::createErrorResponse(request, error);
        EXPECT_TRUE(log.texts().isEmpty()) << number;
        const auto row = expected.find(number);
        // A request missing from the expected map must get a null pointer. This is the half of the
        // test that catches a surplus row in the factory's list.
        if (row == expected.end()) {
            EXPECT_TRUE(response.isNull()) << number;
            return;
        }
        // Fatal, because the lines below dereference the pointer.
        ASSERT_FALSE(response.isNull()) << number;
        // Counted only once a response exists, so the final total also exposes an expected request
        // whose class never came up in the message list.
        ++*answered;
        EXPECT_EQ(int(response->type().value()), row->second) << number;
        // The stored type number and the C++ class are separate facts, so both are checked.
        // Applied to the dereferenced pointer, typeid yields the dynamic class and not Response.
        EXPECT_EQ(typeid(*response), *classes.at(row->second)) << number;
        // This asks the response object itself, unlike the check above, which asks the shared
        // pointer.
        EXPECT_FALSE(response->isNull());
        EXPECT_EQ(response->requestId(), 1000 + number);
        EXPECT_EQ(response->error(), error);
        // An error built from a text alone carries code 1, and both parts have to arrive in the
        // response.
        EXPECT_EQ(response->error().errorCode(), 1);
        EXPECT_EQ(response->error().errorText(), QStringLiteral("Permission denied"));
        // Drops the seven letters of "Request" and appends the other suffix, so LoginRequest has
        // to be paired with LoginResponse.
        EXPECT_EQ(
            response->type().name(), request.type().name().chopped(7) + QStringLiteral("Response"));
    }
}

} // namespace

// Goes over the message list twice: the first pass records the class of each number, the second
// checks each request against that record and the expected map. The passes can't be merged,
// because a request's check looks up the class of its response, which may stand later in the list.
TEST(ErrorResponse, ExactlyTheListedRequestsAreAnsweredByTheirResponse)
{
    const std::map<int, int> expected = expectedResponseTypes();
    // No request listed twice.
    ASSERT_EQ(expected.size(), std::size(kAnsweredByTheNextNumber) + 1);
    std::map<int, const std::type_info*> classes;
// Expands to one assignment per list row, giving the class lookup used to verify the dynamic type
// of each response.
#define CSP_TEST_CLASS(number, ClassName) classes[number] = &typeid(ClassName);
    CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_TEST_CLASS)
#undef CSP_TEST_CLASS

    int answered = 0;
// The expansion refers to the local variables expected, classes and answered by name, so renaming
// one of them means changing the macro as well.
#define CSP_TEST_ERROR_RESPONSE(number, ClassName)                                                 \
    checkErrorResponse<ClassName>(number, expected, classes, &answered);
    CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_TEST_ERROR_RESPONSE)
#undef CSP_TEST_ERROR_RESPONSE
    EXPECT_EQ(answered, int(expected.size()));
}

// Uses the literal 420 in place of the enum or the plus-one rule, so a shift in the numbering
// shows here even if request and response move together.
TEST(ErrorResponse, EndCallIsAnsweredButStartAndAcceptCallAreNot)
{
    const ResponseError error(QStringLiteral("No"));
    const EndCallRequest endCall(17, 500, 42, CallEndReason(CallEndReason::CallCompleted));
    const QSharedPointer<Response> response = NetworkMessage::createErrorResponse(endCall, error);
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(int(response->type().value()), 420);
    EXPECT_NE(dynamic_cast<const EndCallResponse*>(response.data()), nullptr);
    EXPECT_EQ(response->requestId(), 17);
    EXPECT_EQ(response->error(), error);

    // Default-constructed requests are enough here, as only the absence of a response is checked.
    EXPECT_TRUE(NetworkMessage::createErrorResponse(StartCallRequest(), error).isNull());
    EXPECT_TRUE(NetworkMessage::createErrorResponse(AcceptCallRequest(), error).isNull());
}

// Fixes the number of the one exceptional pair as a literal; the table-driven test takes it from
// the enum and would follow a renumbering unnoticed.
TEST(ErrorResponse, InitConnectionIsAnsweredByType6)
{
    const InitConnectionRequest request(3, QByteArray());
    const QSharedPointer<Response> response
        = NetworkMessage::createErrorResponse(request, ResponseError(QStringLiteral("x")));
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(int(response->type().value()), 6);
    EXPECT_NE(dynamic_cast<const InitConnectionResponse*>(response.data()), nullptr);
}

// Covers the lookup miss for a type outside the message list, which the list-driven test can't
// reach because it only builds classes that have a row.
TEST(ErrorResponse, UnknownStoredTypeGivesNullWithoutALogLine)
{
    // A request whose stored type is no message type at all.
    class UntypedRequest : public Request
    {
    public:
        // The type is handed straight to the base class, which gives a valid Request object with a
        // usable id but no matching message type.
        UntypedRequest()
            : Request(NetworkMessageType::Unknown, 17)
        { }
        ArgList toArgs() const override { return ArgList(); }
    };
    const UntypedRequest request;
    // Set up before the call, so that a warning logged during the failed lookup would be caught by
    // the last check.
    test_support::LogCapture log;
    EXPECT_TRUE(NetworkMessage::createErrorResponse(request, ResponseError()).isNull());
    EXPECT_TRUE(log.texts().isEmpty());
}
