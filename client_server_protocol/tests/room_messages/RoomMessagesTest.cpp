/*
 * Checks the room and room picture messages at their edges: missing or mistyped elements, nested
 * bytes that do not decode, null messages, extreme ages and the exact log text. Many tests hand an
 * argument list built by hand to fromArgs and then look at isNull, the decoded fields and the
 * captured critical lines; others build a message and compare toArgs or toString with a literal.
 * Classes that share a behaviour run through parameterised tests, whose cases hide the concrete
 * class behind a std::function. A LogCapture has to exist before the call whose lines it counts.
 */
#include "client_server_protocol/src/room/ClearChatHistoryRequest.h"
#include "client_server_protocol/src/room/ClonePublicRoomResponse.h"
#include "client_server_protocol/src/room/CreatePrivateRoomResponse.h"
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "client_server_protocol/src/room/RoomsByRoomIdsRequest.h"
#include "client_server_protocol/src/room/RoomsByRoomIdsResponse.h"
#include "client_server_protocol/src/room/SetAutoAddNewUsersToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfAddToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfRemoveFromRoomRequest.h"
#include "client_server_protocol/src/room_picture/RoomPictureChangedEvent.h"
#include "client_server_protocol/src/room_picture/RoomPictureResponse.h"
#include "client_server_protocol/src/room_picture/RoomPicturesChecksumResponse.h"
#include "client_server_protocol/src/room_picture/SetRoomPictureRequest.h"
#include "client_server_protocol/tests/room_messages/MessageFixtures.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace client_server_protocol;
using test_support::ArgsBuilder;

// The text that a ResponseError without an error contributes to a response's log form. Two
// toString tests put it between the request id and the response's own field.
const QString NoError = QStringLiteral("m_error=ResponseError[m_errorCode=0, m_errorText=]");

// ---------------------------------------------------------------- created-id responses

struct CreatedIdCase
{
    const char* name;
    // Reads the list as the row's class, stores the created id through the pointer and returns
    // whether the message is not null. The id is stored in both outcomes, so a test can check what
    // a failed read leaves there.
    std::function<bool(const ArgList&, qint64*)> decode;
    // True where a list that ends after the error bytes is still a valid message. Of the three
    // rows, the one for CreatePrivateRoomResponse sets it.
    bool idIsOptional;
};

class CreatedRoomIdResponseTest : public testing::TestWithParam<CreatedIdCase>
{
};

template <typename T> CreatedIdCase createdIdCase(const char* name, bool idIsOptional)
{
    // The lambda captures nothing. T alone selects the class, so each instantiation gives a
    // different decoder behind the same signature.
    return { name,
        [](const ArgList& list, qint64* id) {
            const T response = T::fromArgs(list);
            *id = response.createdRoomId();
            return !response.isNull();
        },
        idIsOptional };
}

TEST_P(CreatedRoomIdResponseTest, ListWithoutTheIdIsReadOnlyWhereTheIdIsOptional)
{
    test_support::LogCapture log;
    // Starts at 0 and not at -1, so that the check for -1 below proves the decoder's value was
    // really stored.
    qint64 createdRoomId = 0;
    // The empty byte array is how a response without an error writes its error element, so this
    // list stops exactly where the created id would follow.
    const bool decoded
        = GetParam().decode(ArgsBuilder().int32(5).bytes(QByteArray()), &createdRoomId);
    EXPECT_EQ(decoded, GetParam().idIsOptional);
    EXPECT_EQ(createdRoomId, -1);
    // An absent optional id is normal and must not be logged, while an absent required id gives
    // one critical line.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), GetParam().idIsOptional ? 0 : 1);
}

TEST_P(CreatedRoomIdResponseTest, MistypedIdFailsOnlyWhereTheIdIsRequired)
{
    test_support::LogCapture log;
    qint64 createdRoomId = 0;
    // The third element is there, but as an int32. Where the id is required the message becomes
    // null; where it is optional the message survives and the 9 is dropped in favour of -1.
    const bool decoded
        = GetParam().decode(ArgsBuilder().int32(5).bytes(QByteArray()).int32(9), &createdRoomId);
    EXPECT_EQ(decoded, GetParam().idIsOptional);
    EXPECT_EQ(createdRoomId, -1);
}

// The last argument names each instance after its class. gtest wants these names to be unique and
// made of letters, digits and underscores, which plain class names satisfy.
INSTANTIATE_TEST_SUITE_P(Responses, CreatedRoomIdResponseTest,
    testing::Values(createdIdCase<CreatePrivateRoomResponse>("CreatePrivateRoomResponse", true),
        createdIdCase<CreatePublicRoomResponse>("CreatePublicRoomResponse", false),
        createdIdCase<ClonePublicRoomResponse>("ClonePublicRoomResponse", false)),
    [](const testing::TestParamInfo<CreatedIdCase>& info) { return std::string(info.param.name); });

TEST(CreatedRoomIdResponseTest, ConstructorsGiveMinusOneWithoutAnId)
{
    EXPECT_EQ(CreatePublicRoomResponse().createdRoomId(), -1);
    // An error answer is a real message, not a null one: it keeps the error text, and -1 fills the
    // place of the id.
    const CreatePublicRoomResponse errorAnswer(5, ResponseError(QStringLiteral("denied")));
    EXPECT_FALSE(errorAnswer.isNull());
    EXPECT_EQ(errorAnswer.createdRoomId(), -1);
    EXPECT_EQ(errorAnswer.error().errorText(), QStringLiteral("denied"));
    const CreatePublicRoomResponse success(5, 12);
    EXPECT_FALSE(success.error().hasError());
    EXPECT_EQ(success.toString(),
        QStringLiteral("CreatePublicRoomResponse[m_requestId=5, ") + NoError
            + QStringLiteral(", m_createdRoomId=12]"));
    // The null form prints a Null marker where the request id and the error would stand, but still
    // lists its id field.
    EXPECT_EQ(CreatePublicRoomResponse().toString(),
        QStringLiteral("CreatePublicRoomResponse[Null, m_createdRoomId=-1]"));
}

TEST(RoomResponseTest, DamagedErrorBytesDecodeWithNoError)
{
    test_support::LogCapture log;
    // Two bytes that cannot be read as an error do not make the response null. It decodes as if
    // there were no error, and the critical line records the damage.
    const DeleteRoomResponse response
        = DeleteRoomResponse::fromArgs(ArgsBuilder().int32(3).bytes("\xFF\xFF"));
    EXPECT_FALSE(response.isNull());
    EXPECT_FALSE(response.error().hasError());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Invalid serializedResponseError")), 1);
}

// ---------------------------------------------------------------- clear chat history

TEST(ClearChatHistoryRequestTest, AgeIsWrittenBesideANullRangeAndClearsUpToNowMinusTheAge)
{
    const ClearChatHistoryRequest request(7, 42, 3600000);
    // The two trailing zeros are the null range. It is written and not left out, so the body has
    // five elements whichever of age and range is set.
    EXPECT_EQ(
        request.toArgs(), ArgsBuilder().int32(7).int64(42).int64(3600000).int64(0).int64(0).args());

    // The zeros read back as a null range because the age in front of them is not -1. The next
    // test sends the same zeros after -1 and gets a real range.
    const ClearChatHistoryRequest decoded = ClearChatHistoryRequest::fromArgs(request.toArgs());
    EXPECT_EQ(decoded.minAgeInMillis(), 3600000);
    EXPECT_TRUE(decoded.topLevelTextMessageCreatedTimeRange().isNull());

    // The method works from the current time, so its result is bracketed by clock readings taken
    // before and after the call. With an age of 3600000 the end lies between before - 3600000 and
    // after - 3600000; an exact comparison would fail whenever a millisecond passed in between.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const TimeRange range = decoded.toLocalTimeTopLevelTextMessageCreatedTimeRange();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_FALSE(range.isNull());
    EXPECT_EQ(range.fromUtcInMillis(), 0);
    EXPECT_GE(range.toUtcInMillis(), before - 3600000);
    EXPECT_LE(range.toUtcInMillis(), after - 3600000);
}

TEST(ClearChatHistoryRequestTest, MinusOneAgeReadsTheRangeEvenWhenBothEndsAreZero)
{
    test_support::LogCapture log;
    // The age of -1 decides that the range is the source. The zeros then mean the range from 0 to
    // 0, which is valid and must not be confused with a null one.
    const ClearChatHistoryRequest decoded = ClearChatHistoryRequest::fromArgs(
        ArgsBuilder().int32(7).int64(42).int64(-1).int64(0).int64(0));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_FALSE(decoded.topLevelTextMessageCreatedTimeRange().isNull());
    const TimeRange range = decoded.toLocalTimeTopLevelTextMessageCreatedTimeRange();
    EXPECT_FALSE(range.isNull());
    EXPECT_EQ(range.fromUtcInMillis(), 0);
    EXPECT_EQ(range.toUtcInMillis(), 0);
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(ClearChatHistoryRequestTest, NeitherSourceGivesANullRangeWithItsLog)
{
    {
        // The inner block ends this capture before the next one begins, so the logs of the two
        // cases are checked apart.
        test_support::LogCapture log;
        EXPECT_TRUE(ClearChatHistoryRequest(7, 42, TimeRange())
                        .toLocalTimeTopLevelTextMessageCreatedTimeRange()
                        .isNull());
        EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { QStringLiteral("No source of truth") });
    }
    test_support::LogCapture log;
    // A null request also gives a null range, but silently: the critical line is kept for a
    // request that exists and has neither an age nor a range.
    EXPECT_TRUE(
        ClearChatHistoryRequest().toLocalTimeTopLevelTextMessageCreatedTimeRange().isNull());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(ClearChatHistoryRequestTest, ExtremeAgesSaturateInsteadOfOverflowing)
{
    const qint64 min = std::numeric_limits<qint64>::min();
    const qint64 max = std::numeric_limits<qint64>::max();
    // An age below any time clamps to the widest range: everything is cleared.
    EXPECT_EQ(ClearChatHistoryRequest(7, 42, min)
                  .toLocalTimeTopLevelTextMessageCreatedTimeRange()
                  .toUtcInMillis(),
        max);
    // min + 1 is the lowest age whose negation still fits, as -(min + 1) equals max. Subtracting
    // it from the current time would still pass max, so the end has to saturate here as well.
    EXPECT_EQ(ClearChatHistoryRequest(7, 42, min + 1)
                  .toLocalTimeTopLevelTextMessageCreatedTimeRange()
                  .toUtcInMillis(),
        max);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // now - max is far below zero but still fits into a qint64. The method reads the clock a
    // little later than the line above, hence the allowance of 1000 ms.
    EXPECT_LE(ClearChatHistoryRequest(7, 42, max)
                  .toLocalTimeTopLevelTextMessageCreatedTimeRange()
                  .toUtcInMillis(),
        now - max + 1000);
}

TEST(ClearChatHistoryRequestTest, LogFormShowsTheRangeButNotTheAge)
{
    // 86400000 ms is one day, so a range that starts at 0 prints as Jan 1 to Jan 2, 1970. The
    // request id 7 is absent from the text too.
    const ClearChatHistoryRequest request(7, 42, TimeRange(0, 86400000));
    EXPECT_EQ(request.toString(),
        QStringLiteral(
            "ClearChatHistoryRequest[m_roomId=42, m_topLevelTextMessageCreatedTimeRange=Jan 1, "
            "1970 00:00:00 - Jan 2, 1970 00:00:00]"));
    EXPECT_EQ(
        ClearChatHistoryRequest().toString(), QStringLiteral("ClearChatHistoryRequest[Null]"));
}

TEST(ClearChatHistoryRequestTest, EveryElementIsRequired)
{
    test_support::LogCapture log;
    // Four of the five elements are present and well typed; the missing end of the range is enough
    // to make the whole message null.
    EXPECT_TRUE(
        ClearChatHistoryRequest::fromArgs(ArgsBuilder().int32(7).int64(42).int64(-1).int64(0))
            .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

// ---------------------------------------------------------------- rooms by id

TEST(RoomsByRoomIdsRequestTest, ReceivedIdsAreSortedWithoutRepeats)
{
    // The received 5, 3, 5 becomes 3, 5, so code that uses roomIds() must not rely on the order or
    // the number of ids in the body.
    const RoomsByRoomIdsRequest request
        = RoomsByRoomIdsRequest::fromArgs(ArgsBuilder().int32(1).int64List({ 5, 3, 5 }));
    EXPECT_EQ(request.roomIds().list(), (QList<qint64> { 3, 5 }));
    EXPECT_EQ(request.toString(),
        QStringLiteral("RoomsByRoomIdsRequest[requestId()=1, m_roomIds={3,5}]"));
}

TEST(RoomsByRoomIdsResponseTest, EmptySetsTravelAsTwoEmptyByteArrays)
{
    const RoomsByRoomIdsResponse response(4, RoomSet(), UserToRoomRelationSet());
    EXPECT_EQ(
        response.toArgs(), ArgsBuilder().int32(4).bytes(QByteArray()).bytes(QByteArray()).args());
    // Zero-length bytes stand for an empty set and keep the message valid, unlike the one-byte
    // elements in the next test.
    const RoomsByRoomIdsResponse decoded = RoomsByRoomIdsResponse::fromArgs(response.toArgs());
    EXPECT_FALSE(decoded.isNull());
    EXPECT_TRUE(decoded.rooms().rooms().isEmpty());
    EXPECT_TRUE(decoded.userToRoomRelations().isEmpty());
}

TEST(RoomsByRoomIdsResponseTest, NestedBytesThatDoNotDecodeFailTheMessage)
{
    test_support::LogCapture log;
    // Each nested element is damaged in turn while the other stays a valid empty set, which shows
    // that either one can fail the message. This is stricter than the error element of a response,
    // where damage is logged and the message is kept.
    EXPECT_TRUE(
        RoomsByRoomIdsResponse::fromArgs(ArgsBuilder().int32(4).bytes("\x01").bytes(QByteArray()))
            .isNull());
    EXPECT_TRUE(
        RoomsByRoomIdsResponse::fromArgs(ArgsBuilder().int32(4).bytes(QByteArray()).bytes("\x01"))
            .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
}

// ---------------------------------------------------------------- room options

struct OptionCase
{
    const char* name;
    // True when the row's class reads the list into a message that is not null.
    std::function<bool(const ArgList&)> decodes;
};

template <typename T> OptionCase optionCase(const char* name)
{
    return { name, [](const ArgList& list) { return !T::fromArgs(list).isNull(); } };
}

class RoomOptionRequestTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(RoomOptionRequestTest, FlagIsARequiredBool)
{
    EXPECT_TRUE(GetParam().decodes(ArgsBuilder().int32(3).int64(42).boolean(true)));
    // The capture begins after the valid list has been read, so both lines counted below belong to
    // the two rejected lists.
    test_support::LogCapture log;
    EXPECT_FALSE(GetParam().decodes(ArgsBuilder().int32(3).int64(42)));
    // An int32 of 1 is not converted to true; the element itself has to be a bool.
    EXPECT_FALSE(GetParam().decodes(ArgsBuilder().int32(3).int64(42).int32(1)));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
}

INSTANTIATE_TEST_SUITE_P(Requests, RoomOptionRequestTest,
    testing::Values(optionCase<SetAutoAddNewUsersToRoomRequest>("SetAutoAddNewUsersToRoomRequest"),
        optionCase<SetCanUsersSelfAddToRoomRequest>("SetCanUsersSelfAddToRoomRequest"),
        optionCase<SetCanUsersSelfRemoveFromRoomRequest>("SetCanUsersSelfRemoveFromRoomRequest")),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST(RoomOptionRequestTest, WritesRoomAndFlag)
{
    const SetCanUsersSelfAddToRoomRequest request(3, 42, true);
    EXPECT_EQ(request.toArgs(), ArgsBuilder().int32(3).int64(42).boolean(true).args());
    EXPECT_EQ(request.toString(),
        QStringLiteral(
            "SetCanUsersSelfAddToRoomRequest[m_roomId=42, m_canUsersSelfAddToRoom=true]"));
    // A ResponseError without an error is written as a zero-length byte array, so the element
    // keeps its place in the body.
    const SetCanUsersSelfAddToRoomResponse response(3, ResponseError());
    EXPECT_EQ(response.toArgs(), ArgsBuilder().int32(3).bytes(QByteArray()).args());
}

// ---------------------------------------------------------------- room pictures

TEST(RoomPictureResponseTest, UnknownStatusBytesReadAsNotModified)
{
    // One value is positive and one negative. For -1 the expected log text is "-1" and not "255",
    // so the byte has to be treated as signed. The capture inside the loop limits the log check to
    // one status at a time.
    for (const qint8 status : { qint8(7), qint8(-1) }) {
        test_support::LogCapture log;
        const RoomPictureResponse response = RoomPictureResponse::fromArgs(
            ArgsBuilder().int32(1).int8(status).int64(42).bytes(QByteArray()));
        ASSERT_FALSE(response.isNull());
        EXPECT_EQ(response.status(), RoomPictureResponse::StatusNotModified);
        EXPECT_EQ(log.texts(QtCriticalMsg),
            QStringList { QStringLiteral("Unexpected statusValue: %1").arg(int(status)) });
    }
}

TEST(RoomPictureResponseTest, NotFoundWithANullPictureWritesAnEmptyPicture)
{
    // StatusNotFound is written as 0 and the null picture as a zero-length byte array, which reads
    // back as a null picture and does not fail the message.
    const RoomPictureResponse response(1, RoomPictureResponse::StatusNotFound, 42, RoomPicture());
    EXPECT_EQ(
        response.toArgs(), ArgsBuilder().int32(1).int8(0).int64(42).bytes(QByteArray()).args());
    const RoomPictureResponse decoded = RoomPictureResponse::fromArgs(response.toArgs());
    EXPECT_EQ(decoded.status(), RoomPictureResponse::StatusNotFound);
    EXPECT_TRUE(decoded.roomPicture().isNull());
}

TEST(RoomPictureResponseTest, NullResponsePrintsNotModified)
{
    const RoomPictureResponse response;
    EXPECT_EQ(response.roomId(), -1);
    EXPECT_TRUE(response.toString().contains(QStringLiteral("m_status=StatusNotModified")));
    EXPECT_EQ(RoomPictureResponse::displayName(RoomPictureResponse::CreatedOrUpdated),
        QStringLiteral("CreatedOrUpdated"));
}

TEST(RoomPictureResponseTest, PictureBytesThatDoNotDecodeFailTheMessage)
{
    test_support::LogCapture log;
    // The picture element is not empty here, so it has to decode as a picture. When it does not,
    // the whole response becomes null; it is not delivered with its picture missing.
    EXPECT_TRUE(
        RoomPictureResponse::fromArgs(ArgsBuilder().int32(1).int8(2).int64(42).bytes("\x08\x01"))
            .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(RoomPictureChangedEventTest, DeletedPictureReadsBackAsAnEmptyPictureOfItsRoom)
{
    // The event for a deleted picture carries the room id and no image data. It must not decode to
    // a null picture, since the receiver takes the room from the picture itself.
    const RoomPictureChangedEvent event(
        RoomPicture(42, QByteArray(), RoomPictureProperties(), 0, 0));
    const RoomPictureChangedEvent decoded = RoomPictureChangedEvent::fromArgs(event.toArgs());
    ASSERT_FALSE(decoded.isNull());
    EXPECT_FALSE(decoded.roomPicture().isNull());
    EXPECT_EQ(decoded.roomPicture().roomId(), 42);
    EXPECT_TRUE(decoded.roomPicture().imageData().isEmpty());
}

TEST(SetRoomPictureRequestTest, PrintsTheImageSizeOnly)
{
    // The size stands in for the 150000 bytes, so the log form stays short however large the image
    // is.
    const SetRoomPictureRequest request(9, 42, QByteArray(150000, 'i'), RoomPictureProperties());
    EXPECT_EQ(request.toString(),
        QStringLiteral(
            "SetRoomPictureRequest[requestId()=9, roomId()=42, roomPictureData().size()=150000, "
            "roomPictureProperties()=")
            + RoomPictureProperties().toString() + QLatin1Char(']'));
}

TEST(SetRoomPictureRequestTest, AnyPropertyBytesAreAccepted)
{
    // Property bytes are treated more leniently than nested sets and pictures: 01 02 03 leaves the
    // message valid, and the result equals default-constructed properties.
    const SetRoomPictureRequest request = SetRoomPictureRequest::fromArgs(
        ArgsBuilder().int32(9).int64(42).bytes("img").bytes("\x01\x02\x03"));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.roomPictureData(), QByteArray("img"));
    EXPECT_EQ(request.roomPictureProperties(), RoomPictureProperties());
}

TEST(RoomPicturesChecksumResponseTest, PrintsTheChecksumInLowerCaseHex)
{
    // The value 0aff shows that the leading zero of a byte is kept and that letters are in lower
    // case. The body carries the two raw bytes, not this text.
    const RoomPicturesChecksumResponse response(2, QByteArray::fromHex("0aff"));
    EXPECT_EQ(response.toString(),
        QStringLiteral("RoomPicturesChecksumResponse[m_requestId=2, ") + NoError
            + QStringLiteral(", m_roomPicturesChecksum=0aff]"));
    EXPECT_EQ(response.toArgs(), ArgsBuilder().int32(2).bytes(QByteArray::fromHex("0aff")).args());
}

} // namespace
