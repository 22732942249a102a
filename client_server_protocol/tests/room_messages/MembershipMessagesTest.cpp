/*
 * Checks the messages for public-room membership, personal room flags, the users-to-rooms chart
 * and invitations. As with the attachment messages, lists go through fromArgs and toArgs, and
 * rejected ones must give a null message with a critical log entry. The three personal flag
 * requests share one set of tests: flagCase wraps each type in a function that returns the decoded
 * flag or nothing. Several tests also check that a rejected message still reports its own type, so
 * it can be identified without valid content.
 */
#include "client_server_protocol/src/invitations/DeclineInviteRequest.h"
#include "client_server_protocol/src/invitations/InviteAcceptedEvent.h"
#include "client_server_protocol/src/invitations/InviteReceivedEvent.h"
#include "client_server_protocol/src/invitations/SendInviteRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsResponse.h"
#include "client_server_protocol/src/user_to_room_relation/SetPublicRoomModeratorRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomArchivedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomNotificationsMutedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomPinnedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"
#include "client_server_protocol/tests/room_messages/MessageFixtures.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace client_server_protocol;
using test_support::ArgsBuilder;

// ---------------------------------------------------------------- public-room membership

TEST(AddUserToPublicRoomsRequestTest, ReceivedRoomIdsAreNormalisedAndGoOutAscending)
{
    // The ids 5, 3, 5 become the set 3, 5 on arrival. Order and repeats are therefore lost, and
    // writing the request again does not reproduce the list that was received.
    const AddUserToPublicRoomsRequest request = AddUserToPublicRoomsRequest::fromArgs(
        ArgsBuilder().int32(1).int64(4).int64List({ 5, 3, 5 }));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.roomIds().list(), (QList<qint64> { 3, 5 }));
    EXPECT_EQ(request.toArgs(), ArgsBuilder().int32(1).int64(4).int64List({ 3, 5 }).args());
    EXPECT_EQ(request.toString(),
        QStringLiteral("AddUserToPublicRoomsRequest[m_userId=4, m_roomIds={3,5}]"));
}

TEST(AddUserToPublicRoomsRequestTest, EmptyListIsAValidRequestAndAScalarIsNot)
{
    // Naming no rooms is allowed, so an accepted request may have nothing to act on.
    const AddUserToPublicRoomsRequest empty
        = AddUserToPublicRoomsRequest::fromArgs(ArgsBuilder().int32(1).int64(4).int64List({}));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.roomIds().isEmpty());

    test_support::LogCapture log;
    // A single id must still be wrapped in a list; a bare int64 in the third position rejects the
    // request.
    const AddUserToPublicRoomsRequest mistyped
        = AddUserToPublicRoomsRequest::fromArgs(ArgsBuilder().int32(1).int64(4).int64(5));
    EXPECT_TRUE(mistyped.isNull());
    // Rejection clears the content but not the type.
    EXPECT_EQ(mistyped.type(), NetworkMessageType(NetworkMessageType::AddUserToPublicRoomsRequest));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(AddUserToPublicRoomsResponseTest, ErrorAnswerCarriesAnEmptyList)
{
    const ResponseError error(QStringLiteral("denied"));
    // This constructor takes no list, yet the third element is still written as an empty one, so
    // success and failure have the same shape.
    const AddUserToPublicRoomsResponse response(6, error);
    EXPECT_EQ(
        response.toArgs(), ArgsBuilder().int32(6).bytes(error.toByteArray()).int64List({}).args());
}

TEST(AddUserToPublicRoomsResponseTest, ReceivedListKeepsItsOrderAndRepeats)
{
    // Unlike the request, the response keeps a plain list: 9, 4, 9 comes back unchanged. Code that
    // needs distinct rooms has to remove repeats itself.
    const AddUserToPublicRoomsResponse response = AddUserToPublicRoomsResponse::fromArgs(
        ArgsBuilder().int32(6).bytes(QByteArray()).int64List({ 9, 4, 9 }));
    EXPECT_EQ(response.userAddedToRoomIds(), (QList<qint64> { 9, 4, 9 }));
    EXPECT_TRUE(response.toString().endsWith(QStringLiteral("m_userAddedToRoomIds={9,4,9}]")));
}

TEST(SetPublicRoomModeratorRequestTest, BoolIsRequiredAndRequestIdIsPrinted)
{
    test_support::LogCapture log;
    // The moderator flag has no default. Leaving it out rejects the request, in contrast to the
    // personal room flags below, which read as false when absent.
    const SetPublicRoomModeratorRequest request
        = SetPublicRoomModeratorRequest::fromArgs(ArgsBuilder().int32(1).int64(3).int64(4));
    EXPECT_TRUE(request.isNull());
    EXPECT_EQ(
        request.type(), NetworkMessageType(NetworkMessageType::SetPublicRoomModeratorRequest));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
    EXPECT_EQ(SetPublicRoomModeratorRequest(1, 3, 4, true).toString(),
        QStringLiteral("SetPublicRoomModeratorRequest[requestId()=1, m_roomId=3, m_targetUserId=4, "
                       "m_isModerator=true]"));
}

TEST(AddUserToPublicRoomRequestTest, NullRequestPrintsNullAndTrailingElementsAreIgnored)
{
    EXPECT_EQ(AddUserToPublicRoomRequest().toString(),
        QStringLiteral("AddUserToPublicRoomRequest[Null]"));
    // Three elements are needed, and the extra string after them neither causes a rejection nor
    // shows up in the printed form.
    const AddUserToPublicRoomRequest request = AddUserToPublicRoomRequest::fromArgs(
        ArgsBuilder().int32(1).int64(4).int64(3).string(QStringLiteral("extra")));
    EXPECT_EQ(
        request.toString(), QStringLiteral("AddUserToPublicRoomRequest[m_userId=4, m_roomId=3]"));
}

// ---------------------------------------------------------------- personal room flags

struct FlagCase
{
    const char* name;
    // The decoded flag, or nothing for a null request.
    std::function<std::optional<bool>(const ArgList&)> decode;
};

// Builds a table row from a request type and its getter. Both are template arguments, so the
// lambda needs no captures, and supporting another flag request takes just one more row.
template <typename T, bool (T::*flag)() const> FlagCase flagCase(const char* name)
{
    return { name, [](const ArgList& list) -> std::optional<bool> {
                const T request = T::fromArgs(list);
                // Keeps a rejected list apart from a flag that is false; without this check both
                // would come out as false.
                if (request.isNull())
                    return std::nullopt;
                // A non-fatal check is required here: the ASSERT macros return without a value,
                // which does not compile in a function that returns one. Every list that reaches
                // this point must use room 42.
                EXPECT_EQ(request.roomId(), 42);
                return (request.*flag)();
            } };
}

class PersonalRoomFlagRequestTest : public testing::TestWithParam<FlagCase>
{
};

// The flag counts only when the list has exactly three elements. Two elements give false, three
// with true give true, and a fourth element makes the decoder ignore the flag, so the same true
// reads as false.
TEST_P(PersonalRoomFlagRequestTest, FlagIsReadOnlyFromAListOfExactlyThreeElements)
{
    const auto& decode = GetParam().decode;
    EXPECT_EQ(decode(ArgsBuilder().int32(1).int64(42)), std::optional<bool>(false));
    EXPECT_EQ(decode(ArgsBuilder().int32(1).int64(42).boolean(true)), std::optional<bool>(true));
    EXPECT_EQ(decode(ArgsBuilder().int32(1).int64(42).boolean(true).int64(5)),
        std::optional<bool>(false));
    // The third element has the wrong type, yet the list is accepted, because with four elements
    // it is not examined at all.
    EXPECT_EQ(
        decode(ArgsBuilder().int32(1).int64(42).int32(1).int64(5)), std::optional<bool>(false));
}

TEST_P(PersonalRoomFlagRequestTest, ThirdElementOfAnotherTypeFails)
{
    test_support::LogCapture log;
    // The same int32 in a list of exactly three is examined and rejects the request.
    EXPECT_EQ(GetParam().decode(ArgsBuilder().int32(1).int64(42).int32(1)), std::nullopt);
    // The room id is checked whatever the length, so an int32 there fails even without a flag.
    // This is the second expected log entry.
    EXPECT_EQ(GetParam().decode(ArgsBuilder().int32(1).int32(42)), std::nullopt);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
}

INSTANTIATE_TEST_SUITE_P(Requests, PersonalRoomFlagRequestTest,
    testing::Values(
        flagCase<SetRoomArchivedRequest, &SetRoomArchivedRequest::isRoomArchived>("Archived"),
        flagCase<SetRoomNotificationsMutedRequest,
            &SetRoomNotificationsMutedRequest::isRoomNotificationsMuted>("NotificationsMuted"),
        flagCase<SetRoomPinnedRequest, &SetRoomPinnedRequest::isRoomPinned>("Pinned")),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST(PersonalRoomFlagRequestTest, AlwaysWritesTheFlag)
{
    // False is also what an absent flag means, but it is written out anyway, giving the
    // three-element form that the decoder reads the flag from.
    EXPECT_EQ(SetRoomPinnedRequest(1, 42, false).toArgs(),
        ArgsBuilder().int32(1).int64(42).boolean(false).args());
}

// ---------------------------------------------------------------- users-to-rooms chart

TEST(UsersToRoomsChartResponseTest, NullChartTravelsAsEmptyBytesAndMeansCurrent)
{
    // An empty byte array is how the answer says that the chart the requester holds is current.
    // The decoded response is valid and only its chart is null, so callers must test the chart and
    // not just the response.
    const UsersToRoomsChartResponse response(8, UsersToRoomsChart());
    EXPECT_EQ(response.toArgs(), ArgsBuilder().int32(8).bytes(QByteArray()).args());
    const UsersToRoomsChartResponse decoded
        = UsersToRoomsChartResponse::fromArgs(response.toArgs());
    EXPECT_FALSE(decoded.isNull());
    EXPECT_TRUE(decoded.chart().isNull());
}

TEST(UsersToRoomsChartResponseTest, FullChartKeepsItsChecksum)
{
    // Goes through both toArgs and fromArgs, so the matching checksum shows that the chart arrived
    // with the content it was sent with.
    const UsersToRoomsChartResponse decoded = UsersToRoomsChartResponse::fromArgs(
        UsersToRoomsChartResponse(8, rooms_test::sampleChart()).toArgs());
    ASSERT_FALSE(decoded.chart().isNull());
    EXPECT_EQ(decoded.chart().checksum(), rooms_test::sampleChart().checksum());
}

TEST(UsersToRoomsChartResponseTest, BytesThatAreNoChartGiveTheNullResponse)
{
    test_support::LogCapture log;
    // A non-empty array that is no chart is an error. Accepting it with a null chart would make
    // damaged data look like the "current" answer.
    const UsersToRoomsChartResponse decoded
        = UsersToRoomsChartResponse::fromArgs(ArgsBuilder().int32(8).bytes("\x42"));
    EXPECT_TRUE(decoded.isNull());
    EXPECT_EQ(decoded.type(), NetworkMessageType(NetworkMessageType::UsersToRoomsChartResponse));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(UsersToRoomsChartRequestTest, ChecksumIsRequiredAndPrintedInHex)
{
    test_support::LogCapture log;
    // The checksum element may not be left out, since no default is assumed for it.
    const UsersToRoomsChartRequest missing
        = UsersToRoomsChartRequest::fromArgs(ArgsBuilder().int32(8));
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.type(), NetworkMessageType(NetworkMessageType::UsersToRoomsChartRequest));
    EXPECT_EQ(UsersToRoomsChartRequest(8, QByteArray::fromHex("0aff")).toString(),
        QStringLiteral("UsersToRoomsChartRequest[requestId()=8, m_slaveChartChecksum=0aff]"));
    // An empty checksum is accepted as long as the element is there; what is required is its
    // presence, not its length.
    EXPECT_FALSE(
        UsersToRoomsChartRequest::fromArgs(ArgsBuilder().int32(8).bytes(QByteArray())).isNull());
}

// ---------------------------------------------------------------- invitations

TEST(InvitationMessagesTest, EventOfOneElementIsTheNullEvent)
{
    test_support::LogCapture log;
    // The event needs two ids. With one missing, the whole event becomes null, and the 3 that was
    // present is not printed.
    const InviteReceivedEvent event = InviteReceivedEvent::fromArgs(ArgsBuilder().int64(3));
    EXPECT_TRUE(event.isNull());
    EXPECT_EQ(event.type(), NetworkMessageType(NetworkMessageType::InviteReceivedEvent));
    EXPECT_EQ(event.toString(), QStringLiteral("InviteReceivedEvent[Null]"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(InvitationMessagesTest, TrailingBoolOfADeclineIsIgnored)
{
    // Three elements make up a decline. The bool after them has no effect on the decoded ids or
    // the printed text.
    const DeclineInviteRequest request
        = DeclineInviteRequest::fromArgs(ArgsBuilder().int32(1).int64(3).int64(4).boolean(true));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.roomId(), 3);
    EXPECT_EQ(request.senderUserId(), 4);
    EXPECT_EQ(request.toString(),
        QStringLiteral("DeclineInviteRequest[requestId()=1, m_roomId=3, m_senderUserId=4]"));
}

TEST(InvitationMessagesTest, EventsCarryNoRequestId)
{
    // The list starts directly with the room id as an int64, whereas requests start with an int32
    // request id. Reading an event with a request's layout would fail on the first element.
    EXPECT_EQ(InviteAcceptedEvent(7, 9).toArgs(), ArgsBuilder().int64(7).int64(9).args());
    EXPECT_EQ(InviteAcceptedEvent(7, 9).toString(),
        QStringLiteral("InviteAcceptedEvent[m_roomId=7, m_recipientUserId=9]"));
}

TEST(InvitationMessagesTest, Int32RoomIdFailsTheSendRequest)
{
    test_support::LogCapture log;
    // The number of elements is right and 3 would fit either width, but the room id must be sent
    // as an int64.
    const SendInviteRequest request
        = SendInviteRequest::fromArgs(ArgsBuilder().int32(1).int32(3).int64(9));
    EXPECT_TRUE(request.isNull());
    EXPECT_EQ(request.type(), NetworkMessageType(NetworkMessageType::SendInviteRequest));
}

} // namespace
