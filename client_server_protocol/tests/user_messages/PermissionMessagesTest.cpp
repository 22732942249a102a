/*
 * Checks how permission requests, responses and change events are decoded from ordered argument
 * lists, encoded back, and printed for the log. Each test builds a list element by element, passes
 * it to a message's fromArgs, then compares accessors, toArgs or toString with fixture
 * permissions. A failed decode shows up as a null message plus a "Wrong args:" critical entry, so
 * the tests that count entries create their LogCapture before the decode that should fail. The
 * tests share only constant text and fixture functions, so they can run in any order.
 */
#include "client_server_protocol/src/permissions/SetPersonalGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/SetPersonalRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/SetSpecificRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsResponse.h"
#include "client_server_protocol/src/permissions/basic_global/SetBasicGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsResponse.h"
#include "client_server_protocol/src/permissions/private_room/SetBasicPrivateRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/public_room/SetBasicPublicRoomPermissionsRequest.h"
#include "client_server_protocol/tests/user_messages/UserMessageFixtures.h"
#include "serialization/src/ArgMap.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace client_server_protocol;
using namespace users_test;
using test_support::ArgsBuilder;

namespace {

// Log text of a successful response's common part. The id is fixed at 5, so a test that uses this
// constant has to build its response with request id 5.
const QString OkBase
    = QStringLiteral("m_requestId=5, m_error=ResponseError[m_errorCode=0, m_errorText=]");

// The argument order is request id, user id, room id, permission bytes, while the log text prints
// the room before the user. Ids 7 and 12 differ so that swapping the two int64 elements, which
// have the same type, would be caught.
TEST(SetPersonalRoomPermissionsRequest, DecodesUserBeforeRoomAndLogsRoomFirst)
{
    const ArgList args
        = ArgsBuilder().int32(5).int64(7).int64(12).bytes(mixedRoomPermissions().toByteArray());
    const auto request = SetPersonalRoomPermissionsRequest::fromArgs(args);
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.requestId(), 5);
    EXPECT_EQ(request.userId(), 7);
    EXPECT_EQ(request.roomId(), 12);
    EXPECT_EQ(request.personalRoomPermissions(), mixedRoomPermissions());
    // Encoding must give back the same elements in the same order, which ties toArgs to the layout
    // that fromArgs reads.
    EXPECT_EQ(request.toArgs(), args);
    EXPECT_EQ(request.toString(),
        QStringLiteral(
            "SetPersonalRoomPermissionsRequest[m_roomId=12, m_userId=7, m_personalRoomPermissions=")
            + mixedRoomPermissions().toString() + QStringLiteral("]"));
}

TEST(SetPersonalRoomPermissionsRequest, EmptyOrPartialPermissionMapLeavesStatesInherited)
{
    // Zero permission bytes count as a valid map with no entries, so the message decodes and
    // equals default permissions instead of being refused.
    const auto fromEmpty = SetPersonalRoomPermissionsRequest::fromArgs(
        ArgsBuilder().int32(5).int64(7).int64(12).bytes(QByteArray()));
    ASSERT_FALSE(fromEmpty.isNull());
    EXPECT_EQ(fromEmpty.personalRoomPermissions(), RoomPermissions());

    // Only key 1 is present. It sets the main thread text permission to Granted, and the
    // discussion permission, having no entry, stays Inherited. Absent keys are therefore not an
    // error.
    ArgMap partial;
    partial.insertInt8(1, PermissionState::Granted);
    const auto fromPartial = SetPersonalRoomPermissionsRequest::fromArgs(
        ArgsBuilder().int32(5).int64(7).int64(12).bytes(partial.toByteArray()));
    ASSERT_FALSE(fromPartial.isNull());
    EXPECT_EQ(fromPartial.personalRoomPermissions().canSendTextMessagesInMainThread().value(),
        PermissionState::Granted);
    EXPECT_EQ(fromPartial.personalRoomPermissions().canSendTextMessagesInDiscussion().value(),
        PermissionState::Inherited);
}

TEST(SetPersonalRoomPermissionsRequest, RefusesMistypedIdAndIgnoresTrailingElement)
{
    test_support::LogCapture logs;
    // The user id arrives as int32 although 7 would fit either width: the element type must match
    // exactly. The null result still knows its message type, 302, but its request id is 0, not the
    // 5 that stood first in the list.
    const auto refused = SetPersonalRoomPermissionsRequest::fromArgs(
        ArgsBuilder().int32(5).int32(7).int64(12).bytes(QByteArray()));
    EXPECT_TRUE(refused.isNull());
    EXPECT_EQ(refused.type().value(), 302);
    EXPECT_EQ(refused.requestId(), 0);
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
    EXPECT_EQ(refused.toString(), QStringLiteral("SetPersonalRoomPermissionsRequest[Null]"));

    // Extra elements after the fourth are tolerated but not kept: five go in and toArgs returns
    // four. The expected permission bytes come from a default RoomPermissions, since encoding
    // writes the decoded object and not the bytes received.
    const auto trailing
        = SetPersonalRoomPermissionsRequest::fromArgs(ArgsBuilder()
                                                          .int32(5)
                                                          .int64(7)
                                                          .int64(12)
                                                          .bytes(QByteArray())
                                                          .string(QStringLiteral("extra")));
    EXPECT_FALSE(trailing.isNull());
    EXPECT_EQ(trailing.toArgs(),
        ArgsBuilder().int32(5).int64(7).int64(12).bytes(RoomPermissions().toByteArray()).args());
}

TEST(SetPersonalRoomPermissionsRequest, RejectedPermissionBytesFailTheMessage)
{
    test_support::LogCapture logs;
    // This request has no user element, so the permission bytes come third. Bytes that can't be
    // read as a map make the whole message null and leave two critical entries, one from ArgMap
    // and one from the message.
    const auto request = SetSpecificRoomPermissionsRequest::fromArgs(
        ArgsBuilder().int32(5).int64(12).bytes(QByteArray::fromHex("ffffffff")));
    EXPECT_TRUE(request.isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("ArgMap::fromByteArray failed")), 1);
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
}

// A response to a set request is a request id followed by error bytes. Empty error bytes mean
// success, but leaving the element out makes the response null.
TEST(PermissionResponses, ErrorElementIsRequiredButNotValidated)
{
    const auto ok
        = SetPersonalRoomPermissionsResponse::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray()));
    EXPECT_FALSE(ok.isNull());
    EXPECT_EQ(ok.requestId(), 5);
    EXPECT_FALSE(ok.error().hasError());
    EXPECT_EQ(ok.toString(),
        QStringLiteral("SetPersonalRoomPermissionsResponse[") + OkBase + QStringLiteral("]"));

    test_support::LogCapture logs;
    EXPECT_TRUE(SetPersonalRoomPermissionsResponse::fromArgs(ArgsBuilder().int32(5)).isNull());
    // Unlike unreadable permission bytes, unreadable error bytes don't make the message null. The
    // response is accepted and reports no error.
    const auto garbled = SetPersonalGlobalPermissionsResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray::fromHex("ffffffff")));
    EXPECT_FALSE(garbled.isNull());
    EXPECT_FALSE(garbled.error().hasError());
    EXPECT_EQ(SetSpecificRoomPermissionsResponse().toString(),
        QStringLiteral("SetSpecificRoomPermissionsResponse[Null]"));
}

TEST(BasicPermissionMessages, AskingRequestNeedsItsInt32)
{
    // A request that only asks for permissions consists of its request id alone.
    const auto request = BasicPublicRoomPermissionsRequest::fromArgs(ArgsBuilder().int32(5));
    EXPECT_FALSE(request.isNull());
    EXPECT_EQ(request.requestId(), 5);
    EXPECT_EQ(BasicGlobalPermissionsRequest(5).toString(),
        QStringLiteral("BasicGlobalPermissionsRequest[requestId()=5]"));
    EXPECT_EQ(BasicGlobalPermissionsRequest().toString(),
        QStringLiteral("BasicGlobalPermissionsRequest[Null]"));

    // Both an empty list and an int64 id are refused; the value 5 is not narrowed to int32. Each
    // refusal logs once, hence the count of 2.
    test_support::LogCapture logs;
    EXPECT_TRUE(BasicPublicRoomPermissionsRequest::fromArgs(ArgList()).isNull());
    EXPECT_TRUE(BasicPublicRoomPermissionsRequest::fromArgs(ArgsBuilder().int64(5)).isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 2);
}

TEST(BasicPermissionMessages, AnswerCarriesPermissionsInPlaceOfError)
{
    // The answer to an asking request has no error element: the permission bytes directly follow
    // the request id. The decoded response therefore reports no error, and encoding adds no
    // element for one.
    const ArgList args = ArgsBuilder().int32(5).bytes(mixedRoomPermissions().toByteArray());
    const auto response = BasicPrivateRoomPermissionsResponse::fromArgs(args);
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response.basicPrivateRoomPermissions(), mixedRoomPermissions());
    EXPECT_FALSE(response.error().hasError());
    EXPECT_EQ(response.toArgs(), args);

    // An ordinary response layout: the empty error element is read as the permissions.
    const auto shifted = BasicGlobalPermissionsResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray()).bytes(mixedGlobalPermissions().toByteArray()));
    ASSERT_FALSE(shifted.isNull());
    // Default permissions are expected, not the mixed ones: the third element lies beyond the two
    // that are read and is ignored.
    EXPECT_EQ(shifted.basicGlobalPermissions(), GlobalPermissions());

    // With a real error in second place, its bytes are read as a permission map and fail, so the
    // response is null and both critical entries appear.
    test_support::LogCapture logs;
    const auto refused = BasicGlobalPermissionsResponse::fromArgs(
        ArgsBuilder()
            .int32(5)
            .bytes(ResponseError(QStringLiteral("x")).toByteArray())
            .bytes(mixedGlobalPermissions().toByteArray()));
    EXPECT_TRUE(refused.isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("ArgMap::fromByteArray failed")), 1);
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(BasicPermissionMessages, LogForms)
{
    // The request's text leaves out the request id, while the response's text starts with the id
    // and error.
    const QString g = mixedGlobalPermissions().toString();
    EXPECT_EQ(SetBasicGlobalPermissionsRequest(5, mixedGlobalPermissions()).toString(),
        QStringLiteral("SetBasicGlobalPermissionsRequest[m_basicGlobalPermissions=") + g
            + QStringLiteral("]"));
    EXPECT_EQ(BasicGlobalPermissionsResponse(5, mixedGlobalPermissions()).toString(),
        QStringLiteral("BasicGlobalPermissionsResponse[") + OkBase
            + QStringLiteral(", m_basicGlobalPermissions=") + g + QStringLiteral("]"));
    // In a null response, "Null" replaces only the id and error part; the permissions are still
    // printed with their default values.
    EXPECT_EQ(BasicGlobalPermissionsResponse().toString(),
        QStringLiteral("BasicGlobalPermissionsResponse[Null, m_basicGlobalPermissions=")
            + GlobalPermissions().toString() + QStringLiteral("]"));
    EXPECT_EQ(SetBasicGlobalPermissionsResponse().toString(),
        QStringLiteral("SetBasicGlobalPermissionsResponse[Null]"));
    // The default event has no "Null" marker in its text, so the log line alone doesn't show that
    // it is null.
    EXPECT_EQ(BasicGlobalPermissionsChangedEvent().toString(),
        QStringLiteral("BasicGlobalPermissionsChangedEvent[m_basicGlobalPermissions=")
            + GlobalPermissions().toString() + QStringLiteral("]"));
}

TEST(BasicPermissionMessages, EventDecodesNonNullAndNullEventKeepsInheritedStates)
{
    // An event answers no request, so its list holds only the permission bytes, with no request id
    // in front.
    const auto event = BasicGlobalPermissionsChangedEvent::fromArgs(
        ArgsBuilder().bytes(mixedGlobalPermissions().toByteArray()));
    EXPECT_FALSE(event.isNull());
    EXPECT_EQ(event.basicGlobalPermissions(), mixedGlobalPermissions());

    test_support::LogCapture logs;
    // With no elements the event is null, yet its permissions can still be read and equal the
    // defaults.
    const auto null = BasicGlobalPermissionsChangedEvent::fromArgs(ArgList());
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.basicGlobalPermissions(), GlobalPermissions());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(BasicPermissionMessages, AcknowledgementAndMixedStatesRoundTrip)
{
    const auto ack = SetBasicPublicRoomPermissionsResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray()));
    EXPECT_FALSE(ack.isNull());
    EXPECT_EQ(ack.requestId(), 5);
    test_support::LogCapture logs;
    EXPECT_TRUE(SetBasicPublicRoomPermissionsResponse::fromArgs(ArgsBuilder().int32(5)).isNull());

    // Starts from a constructed request instead of a hand-built list, so it proves that toArgs and
    // fromArgs agree with each other, not which order they use.
    const SetBasicPrivateRoomPermissionsRequest request(5, mixedRoomPermissions());
    const auto decoded = SetBasicPrivateRoomPermissionsRequest::fromArgs(request.toArgs());
    EXPECT_EQ(decoded.basicPrivateRoomPermissions(), mixedRoomPermissions());
    EXPECT_EQ(decoded.requestId(), 5);
}

} // namespace
