/*
 * Pins the wire form, decoding rules and log text of the text message requests, responses and
 * events, plus the typing broadcast. Most tests build an argument list element by element with
 * ArgsBuilder, pass it to fromArgs, and check isNull, the decoded fields and the critical lines
 * held by a LogCapture. Others go the opposite way and compare toArgs or toString of a constructed
 * object with an exact expected value. Element order, integer width and list length are all part
 * of the contract, so changing one in a message class has to show up here. Table-driven suites
 * cover enum fallback, comment count bytes and read timestamp lists.
 */
#include "client_server_protocol/src/TypingStateBroadcast.h"
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "client_server_protocol/src/text_message/delete/DeleteTextMessageRequest.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/read_timestamps/SetTextMessagesReadTimestampsRequest.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageBundleRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageBundleResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesResponse.h"
#include "client_server_protocol/src/text_message/update/SetIssueAssigneesRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueStatusRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetMeetingDateTimeDurationRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessagePriorityRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageUserReactionRequest.h"
#include "client_server_protocol/src/text_message/update/TextMessageChangedEvent.h"
#include "client_server_protocol/src/text_message/update/UpdateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/update/UpdateTextMessageResponse.h"
#include "client_server_protocol/tests/room_messages/MessageFixtures.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using client_server_protocol_impl::TextMessageSerializer;

namespace {

using namespace client_server_protocol;
using rooms_test::rawIds;
using test_support::ArgsBuilder;

// The printed form of a ResponseError that carries no error: code 0 and empty text. Success
// answers are expected to contain exactly this fragment between the request id and the message's
// own field.
const QString NoError = QStringLiteral("m_error=ResponseError[m_errorCode=0, m_errorText=]");

// ---------------------------------------------------------------- creation and deletion

TEST(CreateTextMessageResponseTest, ErrorAndSuccessAnswers)
{
    // An error answer still has three elements. The created id is written as -1 rather than left
    // out, so the list has the same shape for both outcomes.
    const ResponseError error(QStringLiteral("Access denied"));
    EXPECT_EQ(CreateTextMessageResponse(5, error).toArgs(),
        ArgsBuilder().int32(5).bytes(error.toByteArray()).int64(-1).args());
    // The constructor taking an id means success. The error element then becomes empty bytes,
    // which is how "no error" travels.
    const CreateTextMessageResponse success(5, 42);
    EXPECT_EQ(success.toArgs(), ArgsBuilder().int32(5).bytes(QByteArray()).int64(42).args());
    EXPECT_EQ(success.toString(),
        QStringLiteral("CreateTextMessageResponse[m_requestId=5, ") + NoError
            + QStringLiteral(", m_createdTextMessageId=42]"));
}

TEST(CreateTextMessageResponseTest, NullFormsPrint)
{
    // A default-constructed response has id -1, not 0, and its text shows that id after the Null
    // marker. The delete response and the create request print the marker alone.
    EXPECT_EQ(CreateTextMessageResponse().createdTextMessageId(), -1);
    EXPECT_EQ(CreateTextMessageResponse().toString(),
        QStringLiteral("CreateTextMessageResponse[Null, m_createdTextMessageId=-1]"));
    EXPECT_EQ(
        DeleteTextMessageResponse().toString(), QStringLiteral("DeleteTextMessageResponse[Null]"));
    EXPECT_EQ(
        CreateTextMessageRequest().toString(), QStringLiteral("CreateTextMessageRequest[Null]"));
}

// One row of the fallback table: the raw type and markup numbers put on the wire, and what the
// decoded request must report for them.
struct EnumFallbackCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Sixteen bits wide, because the type element is read as int16; the markup below is read as
    // int8.
    qint16 type;
    qint8 markup;
    TextMessageType::Value expectedType;
    TextMarkupType::Value expectedMarkup;
    // How many "Unexpected value:" lines the decode must log. Zero means both numbers were
    // recognised.
    int unexpectedValueLogs;
};

class CreateTextMessageRequestEnumTest : public testing::TestWithParam<EnumFallbackCase>
{
};

TEST_P(CreateTextMessageRequestEnumTest, OutOfRangeValuesFallBackAndStillDecode)
{
    const EnumFallbackCase& c = GetParam();
    test_support::LogCapture log;
    // The capture has to exist before this call, since the fallback is logged while the list is
    // being decoded. The other five elements are valid and the same in each row, so the type and
    // the markup are the only things that vary.
    const CreateTextMessageRequest request
        = CreateTextMessageRequest::fromArgs(ArgsBuilder()
                                                 .int32(1)
                                                 .int64(3)
                                                 .int64(0)
                                                 .int16(c.type)
                                                 .int8(c.markup)
                                                 .string(QStringLiteral("t"))
                                                 .bytes(QByteArray()));
    // An unknown enum number is not a decoding failure. The request stays usable with a default
    // value, and the log line is the only sign that the number was replaced.
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.textMessageType(), TextMessageType(c.expectedType));
    EXPECT_EQ(request.textMarkupType(), TextMarkupType(c.expectedMarkup));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), c.unexpectedValueLogs);
}

// Each invalid row has one bad number and one good one, so one log line is expected. Markup 0 and
// 6 are both rejected and become TextPlain, while type 1 becomes Regular even though 0 and 256 are
// valid neighbours. In the first row 256 gives Issue and 3 gives TextMarkdown with nothing logged.
INSTANTIATE_TEST_SUITE_P(Values, CreateTextMessageRequestEnumTest,
    testing::Values(EnumFallbackCase { "Valid", 256, 3, TextMessageType::Issue,
                        TextMarkupType::TextMarkdown, 0 },
        EnumFallbackCase {
            "MarkupZero", 0, 0, TextMessageType::Regular, TextMarkupType::TextPlain, 1 },
        EnumFallbackCase {
            "MarkupSix", 0, 6, TextMessageType::Regular, TextMarkupType::TextPlain, 1 },
        EnumFallbackCase {
            "TypeOne", 1, 1, TextMessageType::Regular, TextMarkupType::TextPlain, 1 }),
    [](const testing::TestParamInfo<EnumFallbackCase>& info) {
        // GoogleTest uses the returned string in place of the row index, so a failure names the
        // case.
        return std::string(info.param.name);
    });

TEST(CreateTextMessageRequestTest, MistypedOrMissingElementsFailAndExtraOnesAreIgnored)
{
    test_support::LogCapture log;
    // The second element, the room id, is an int32 holding 3. The value would fit, but the reader
    // does not widen integers, so the whole request is null.
    EXPECT_TRUE(CreateTextMessageRequest::fromArgs(
        ArgsBuilder().int32(1).int32(3).int64(0).int16(0).int8(1).string(QString()).bytes(
            QByteArray()))
                    .isNull());
    // Here the types are right but the list stops after the text. The properties element is
    // required even when there are no properties to send.
    EXPECT_TRUE(CreateTextMessageRequest::fromArgs(
        ArgsBuilder().int32(1).int64(3).int64(0).int16(0).int8(1).string(QString()))
                    .isNull());
    // One line for each of the two refused lists above. This has to be checked before the next
    // decode is added to the same capture.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
    // An eighth element after the complete seven is ignored, so a sender may append fields without
    // breaking this reader.
    EXPECT_FALSE(CreateTextMessageRequest::fromArgs(ArgsBuilder()
                                                        .int32(1)
                                                        .int64(3)
                                                        .int64(0)
                                                        .int16(0)
                                                        .int8(1)
                                                        .string(QString())
                                                        .bytes(QByteArray())
                                                        .int64(9))
                     .isNull());
}

TEST(CreateTextMessageRequestTest, LogShowsTheTextAndThePropertyLength)
{
    const CreateTextMessageRequest request(9, 3, 0, TextMessageType::Regular,
        TextMarkupType::TextPlain, QStringLiteral("Hello, world"), QByteArray());
    // The message text is printed in full, while the properties appear just as a byte count.
    // Anything that logs this request therefore also logs what the user wrote.
    EXPECT_EQ(request.toString(),
        QStringLiteral(
            "CreateTextMessageRequest[requestId()=9, m_roomId=3, m_parentTextMessageId=0, "
            "m_textMessageType.name()=Regular, m_textMarkupType.name()=TextPlain, "
            "m_text=Hello, world, m_properties.length()=0]"));
}

TEST(DeleteTextMessageRequestTest, PrintsNoRequestId)
{
    // Request id 7 goes in but is absent from the text, unlike most other requests here, which
    // print it first.
    EXPECT_EQ(DeleteTextMessageRequest(7, 42).toString(),
        QStringLiteral("DeleteTextMessageRequest[m_textMessageId=42]"));
}

// The created and the changed event share their wire form.
template <typename Event> class TextMessageEventTest : public testing::Test
{
};

using TextMessageEvents = testing::Types<TextMessageCreatedEvent, TextMessageChangedEvent>;
// Instantiates each TYPED_TEST below once per event type, so both events must keep the same
// behaviour or one of the two runs fails.
TYPED_TEST_SUITE(TextMessageEventTest, TextMessageEvents);

TYPED_TEST(TextMessageEventTest, WritesAnEmptySecondElementThatNoReaderLooksAt)
{
    const TypeParam event(rooms_test::sampleTextMessage());
    const ArgList body = event.toArgs();
    // A fatal check, because the next steps read index 1 and make no sense if the body has another
    // length.
    ASSERT_EQ(body.size(), 2);
    // Filled beforehand so that finding it empty later proves getByteArray wrote to it, and not
    // just that the variable began empty.
    QByteArray second("not empty");
    ASSERT_TRUE(body.getByteArray(1, &second));
    EXPECT_TRUE(second.isEmpty());
    const QByteArray message = TextMessageSerializer::toByteArray(rooms_test::sampleTextMessage());
    // The second element may be absent, and in the next line it may even have another type. Both
    // decode, so the reader depends on the first element alone, although the writer emits two.
    EXPECT_FALSE(TypeParam::fromArgs(ArgsBuilder().bytes(message)).isNull());
    EXPECT_FALSE(TypeParam::fromArgs(ArgsBuilder().bytes(message).int32(5)).isNull());
}

TYPED_TEST(TextMessageEventTest, EmptyMessageBytesGiveANonNullEventWithTheNullMessage)
{
    // Empty bytes stand for the null message. The event itself counts as decoded, so a handler
    // must test textMessage().isNull() as well as isNull() on the event.
    const TypeParam event = TypeParam::fromArgs(ArgsBuilder().bytes(QByteArray()));
    ASSERT_FALSE(event.isNull());
    EXPECT_TRUE(event.textMessage().isNull());
    // Writing the event back gives empty bytes again plus the empty second element, so the null
    // message survives a round trip.
    EXPECT_EQ(event.toArgs(), ArgsBuilder().bytes(QByteArray()).bytes(QByteArray()).args());
}

TYPED_TEST(TextMessageEventTest, BytesThatAreNoMessageFailTheEvent)
{
    test_support::LogCapture log;
    // Non-empty bytes that cannot be parsed are treated differently from empty ones: they make the
    // event null and log one line.
    EXPECT_TRUE(TypeParam::fromArgs(ArgsBuilder().bytes("\x08\x01")).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
    // The expected prefix is looked up from the event's own type number, which lets one assertion
    // serve both event classes.
    EXPECT_EQ(TypeParam().toString(),
        NetworkMessageType(TypeParam().type()).name() + QStringLiteral("[Null]"));
}

// ---------------------------------------------------------------- room history

TEST(TextMessagesInRoomRequestTest, WritesAndPrintsTheWorkedExample)
{
    // The largest qint64 serves as the boundary id while fetching backwards, so no message id can
    // lie above it. Parent id 0 is written as a plain int64 like any other value.
    const TextMessagesInRoomRequest request(
        3, 10, 0, std::numeric_limits<qint64>::max(), 50, MessageFetchDirection::Previous);
    // The direction travels as a boolean: Previous is false here, and the decode at the end of
    // this test shows that true gives Next.
    EXPECT_EQ(request.toArgs(),
        ArgsBuilder()
            .int32(3)
            .int64(10)
            .int64(0)
            .int64(std::numeric_limits<qint64>::max())
            .int32(50)
            .boolean(false)
            .args());
    EXPECT_EQ(request.toString(),
        QStringLiteral(
            "TextMessagesInRoomRequest[requestId()=3, m_roomId=10, m_parentTextMessageId=0, "
            "m_boundaryTextMessageId=9223372036854775807, m_maxTextMessagesLimit=50, "
            "m_direction=Previous]"));
    EXPECT_EQ(TextMessagesInRoomRequest::fromArgs(
                  ArgsBuilder().int32(3).int64(10).int64(7).int64(0).int32(5).boolean(true))
                  .direction(),
        MessageFetchDirection::Next);
}

TEST(TextMessagesInRoomRequestTest, MistypedOrShortListsFail)
{
    test_support::LogCapture log;
    // The boundary id in fourth place is an int32 instead of an int64, which fails although the
    // number 1 would fit.
    EXPECT_TRUE(TextMessagesInRoomRequest::fromArgs(
        ArgsBuilder().int32(3).int64(10).int64(0).int32(1).int32(50).boolean(false))
                    .isNull());
    // Five elements with correct types. The direction has no default, so leaving it out fails the
    // request.
    EXPECT_TRUE(TextMessagesInRoomRequest::fromArgs(
        ArgsBuilder().int32(3).int64(10).int64(0).int64(1).int32(50))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
    EXPECT_EQ(
        TextMessagesInRoomRequest().toString(), QStringLiteral("TextMessagesInRoomRequest[Null]"));
}

TEST(TextMessagesInRoomResponseTest, CommentCountsHaveTheirExactBytes)
{
    // The form is an argument list: a pair count, then id and count for each entry. Tag 06
    // precedes a four-byte int32 and 08 an eight-byte int64, both with the low byte first. For {5:
    // 2, 9: 0} that is count 2, id 5, count 2, id 9, count 0, or 5 + 9 + 5 + 9 + 5 = 33 bytes.
    EXPECT_EQ(TextMessagesInRoomResponse::toByteArray({ { 5, 2 }, { 9, 0 } }),
        QByteArray::fromHex("0602000000"
                            "080500000000000000"
                            "0602000000"
                            "080900000000000000"
                            "0600000000"));
    // An empty map is not empty bytes: the pair count 0 is still written, giving the tag and four
    // zero bytes.
    EXPECT_EQ(TextMessagesInRoomResponse::toByteArray({}), QByteArray::fromHex("0600000000"));
    QMap<qint64, qint32> map;
    EXPECT_TRUE(TextMessagesInRoomResponse::fromByteArray(QByteArray::fromHex("0600000000"), &map));
    EXPECT_TRUE(map.isEmpty());
}

// One row for the comment count reader: the raw bytes, whether they must be accepted, and the
// resulting map.
struct CommentCountCase
{
    const char* name;
    QByteArray bytes;
    bool reads;
    // Compared only when reads is true; rows that must fail leave it empty.
    QMap<qint64, qint32> expected;
};

class CommentCountReadTest : public testing::TestWithParam<CommentCountCase>
{
};

TEST_P(CommentCountReadTest, ReadsAsTheTableSays)
{
    QMap<qint64, qint32> map;
    // The return value is the verdict. After a failure the map is not examined, so callers should
    // not rely on what it then holds.
    EXPECT_EQ(TextMessagesInRoomResponse::fromByteArray(GetParam().bytes, &map), GetParam().reads);
    if (GetParam().reads) {
        EXPECT_EQ(map, GetParam().expected);
    }
}

// The pair count decides how much is read. A count of 2 with one pair present fails, as does -1,
// while a count of 0 succeeds and ignores what follows it. Zero bytes fail because the count
// itself is missing. In "MistypedCount" it is the message id that has the wrong width, int32
// instead of int64. For a repeated id, 5=1 followed by 5=4 leaves 5=4.
INSTANTIATE_TEST_SUITE_P(Bytes, CommentCountReadTest,
    testing::Values(
        CommentCountCase { "NegativeCount", ArgsBuilder().int32(-1).args().data(), false, {} },
        CommentCountCase { "CountAboveThePairs",
            ArgsBuilder().int32(2).int64(5).int32(1).args().data(), false, {} },
        CommentCountCase { "Empty", QByteArray(), false, {} },
        CommentCountCase { "NotAnArgList", QByteArray("\x06\x01"), false, {} },
        CommentCountCase {
            "ZeroWithTrailingElements", ArgsBuilder().int32(0).int64(5).args().data(), true, {} },
        CommentCountCase {
            "MistypedCount", ArgsBuilder().int32(1).int32(5).int32(1).args().data(), false, {} },
        CommentCountCase { "RepeatedIdKeepsTheLaterCount",
            ArgsBuilder().int32(2).int64(5).int32(1).int64(5).int32(4).args().data(), true,
            { { 5, 4 } } }),
    [](const testing::TestParamInfo<CommentCountCase>& info) {
        return std::string(info.param.name);
    });

// Ties the map format to the whole response: both sets shrink to empty bytes when there is nothing
// to send, but the count element keeps its five bytes.
TEST(TextMessagesInRoomResponseTest, EmptyPageTravelsAsEmptySetsAndTheFiveCountBytes)
{
    const TextMessagesInRoomResponse response(4, 3, 0, TextMessageSet(), AttachmentSet(), {});
    EXPECT_EQ(response.toArgs(),
        ArgsBuilder()
            .int32(4)
            .int64(3)
            .int64(0)
            .bytes(QByteArray())
            .bytes(QByteArray())
            .bytes(QByteArray::fromHex("0600000000"))
            .args());
    const TextMessagesInRoomResponse decoded
        = TextMessagesInRoomResponse::fromArgs(response.toArgs());
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.textMessages().size(), 0);
    EXPECT_TRUE(decoded.commentCountByMessageId().isEmpty());

    test_support::LogCapture log;
    // A bytes element stands between the request id and the room id. Elements are matched by
    // position, so index 1 is no longer an int64 and decoding fails even though all the usual
    // elements are present.
    EXPECT_TRUE(TextMessagesInRoomResponse::fromArgs(ArgsBuilder()
                                                         .int32(4)
                                                         .bytes(QByteArray())
                                                         .int64(3)
                                                         .int64(0)
                                                         .bytes(QByteArray())
                                                         .bytes(QByteArray())
                                                         .bytes(QByteArray::fromHex("0600000000")))
                    .isNull());
    // The list is complete and correctly typed, yet the last element is empty instead of holding a
    // zero count, so the nested read fails and takes the response with it.
    EXPECT_TRUE(TextMessagesInRoomResponse::fromArgs(ArgsBuilder()
                                                         .int32(4)
                                                         .int64(3)
                                                         .int64(0)
                                                         .bytes(QByteArray())
                                                         .bytes(QByteArray())
                                                         .bytes(QByteArray()))
                    .isNull());
    // The capture was created after the successful decode, so the two lines belong to the two
    // refused lists.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
}

TEST(TextMessagesInRoomResponseTest, NullResponsePrintsAllCounts)
{
    // Unlike the requests in this section, the null response prints its ids and container sizes
    // after the marker.
    EXPECT_EQ(TextMessagesInRoomResponse().toString(),
        QStringLiteral("TextMessagesInRoomResponse[Null, m_roomId=0, m_parentMessageId=0, "
                       "m_textMessages.size()=0, "
                       "m_attachments.size()=0, m_commentCountByMessageId.size()=0]"));
}

// ---------------------------------------------------------------- read timestamps

struct ReadTimestampsCase
{
    const char* name;
    ArgList list;
    bool decodes;
    // Expected start of the first critical line, or nullptr when no critical line may appear at
    // all.
    const char* logFragment;
};

class SetTextMessagesReadTimestampsRequestTest : public testing::TestWithParam<ReadTimestampsCase>
{
};

TEST_P(SetTextMessagesReadTimestampsRequestTest, DecodesAsTheTableSays)
{
    test_support::LogCapture log;
    const SetTextMessagesReadTimestampsRequest request
        = SetTextMessagesReadTimestampsRequest::fromArgs(GetParam().list);
    EXPECT_EQ(!request.isNull(), GetParam().decodes);
    if (GetParam().logFragment) {
        // Only the prefix is compared, so the sizes or values logged after it may change freely.
        // value(0) yields an empty string when nothing was logged, which makes the comparison fail
        // instead of indexing past the end.
        EXPECT_EQ(log.texts(QtCriticalMsg).value(0).left(qstrlen(GetParam().logFragment)),
            QString::fromLatin1(GetParam().logFragment));
    } else {
        EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    }
}

// Times may be absent or empty; otherwise there must be as many as there are ids. Three ids with
// two times fail, and so does one time with no ids. A size mismatch has its own message, while an
// int64 in place of the times list gives the general "Wrong args:" line.
INSTANTIATE_TEST_SUITE_P(Lists, SetTextMessagesReadTimestampsRequestTest,
    testing::Values(ReadTimestampsCase { "NoTimesElement",
                        ArgsBuilder().int32(1).int64List({ 1, 2 }), true, nullptr },
        ReadTimestampsCase {
            "EmptyTimes", ArgsBuilder().int32(1).int64List({ 1, 2 }).int64List({}), true, nullptr },
        ReadTimestampsCase { "MatchingTimes",
            ArgsBuilder().int32(1).int64List({ 1, 2 }).int64List({ 10, 20 }), true, nullptr },
        ReadTimestampsCase {
            "NothingAtAll", ArgsBuilder().int32(1).int64List({}).int64List({}), true, nullptr },
        ReadTimestampsCase { "FewerTimes",
            ArgsBuilder().int32(1).int64List({ 1, 2, 3 }).int64List({ 10, 20 }), false,
            "Wrong readTimestamps size" },
        ReadTimestampsCase { "TimesWithoutIds",
            ArgsBuilder().int32(1).int64List({}).int64List({ 5 }), false,
            "Wrong readTimestamps size" },
        ReadTimestampsCase { "MistypedTimes", ArgsBuilder().int32(1).int64List({ 1 }).int64(5),
            false, "Wrong args:" }),
    [](const testing::TestParamInfo<ReadTimestampsCase>& info) {
        return std::string(info.param.name);
    });

TEST(SetTextMessagesReadTimestampsRequestTest, AlwaysWritesTheTimesList)
{
    // The reader accepts a list without times, but the writer emits the empty times list anyway,
    // so the output has three elements.
    EXPECT_EQ(SetTextMessagesReadTimestampsRequest(7, { 42 }, {}).toArgs(),
        ArgsBuilder().int32(7).int64List({ 42 }).int64List({}).args());
    const SetTextMessagesReadTimestampsResponse response(7, ResponseError());
    EXPECT_EQ(response.toArgs(), ArgsBuilder().int32(7).bytes(QByteArray()).args());
    EXPECT_EQ(response.toString(),
        QStringLiteral("SetTextMessagesReadTimestampsResponse[m_requestId=7, ") + NoError
            + QLatin1Char(']'));
    EXPECT_EQ(SetTextMessagesReadTimestampsResponse().toString(),
        QStringLiteral("SetTextMessagesReadTimestampsResponse[Null]"));
}

// ---------------------------------------------------------------- typing

TEST(TypingStateBroadcastTest, MissingTrailingIdsAreMinusOneAndAreWrittenAgain)
{
    // Both trailing ids are optional. Decoding three elements fills each with -1, and writing the
    // result gives five elements, so a relayed broadcast is longer than the one received.
    const TypingStateBroadcast three
        = TypingStateBroadcast::fromArgs(ArgsBuilder().int64(4).int64(10).boolean(true));
    ASSERT_FALSE(three.isNull());
    EXPECT_EQ(three.editingTextMessageId(), -1);
    EXPECT_EQ(three.extraId(), -1);
    EXPECT_EQ(
        three.toArgs(), ArgsBuilder().int64(4).int64(10).boolean(true).int64(-1).int64(-1).args());
    // With four elements the editing id is taken from the list while the extra id still falls back
    // to -1, so the two defaults are applied independently.
    const TypingStateBroadcast four
        = TypingStateBroadcast::fromArgs(ArgsBuilder().int64(4).int64(10).boolean(true).int64(42));
    EXPECT_EQ(four.editingTextMessageId(), 42);
    EXPECT_EQ(four.extraId(), -1);
    // A sixth element is ignored, whatever comes after the two known ids.
    EXPECT_FALSE(TypingStateBroadcast::fromArgs(
        ArgsBuilder().int64(4).int64(10).boolean(true).int64(42).int64(7).string(QString()))
                     .isNull());
    // A default-constructed broadcast has 0 here, not the -1 that decoding supplies. The two
    // values should not be mixed up when testing for "no id".
    EXPECT_EQ(TypingStateBroadcast().extraId(), 0);
}

TEST(TypingStateBroadcastTest, MistypedEditingIdFails)
{
    test_support::LogCapture log;
    // An optional element that is present must still have the right type. An int32 of 42 is
    // refused rather than treated as missing and replaced by -1.
    EXPECT_TRUE(
        TypingStateBroadcast::fromArgs(ArgsBuilder().int64(4).int64(10).boolean(true).int32(42))
            .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(TypingStateBroadcastTest, LogLeavesTheExtraIdOut)
{
    // The value 99 goes in as the extra id and must not show up in the text. The editing id is
    // printed even when it is -1.
    EXPECT_EQ(TypingStateBroadcast(4, 10, true, -1, 99).toString(),
        QStringLiteral("TypingStateBroadcast[m_userId=4, m_roomId=10, m_isTyping=true, "
                       "m_editingTextMessageId=-1]"));
    EXPECT_EQ(TypingStateBroadcast().toString(), QStringLiteral("TypingStateBroadcast[Null]"));
}

// ---------------------------------------------------------------- latest, bundles, last-modified
// maps

TEST(LatestTextMessagesInRoomTest, PositionThreeIsPresentButNeverRead)
{
    test_support::LogCapture log;
    // Four elements are too few: the bytes that would be the last element sit at index 3, and
    // index 4 is missing.
    EXPECT_TRUE(LatestTextMessagesInRoomResponse::fromArgs(
        ArgsBuilder().int32(1).int64(3).bytes(QByteArray()).bytes(QByteArray()))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
    // An int64 at index 3 is accepted here and the next test passes bytes there, so the type of
    // that slot does not matter. The slot must still exist, because the element after it is found
    // by position.
    EXPECT_FALSE(LatestTextMessagesInRoomResponse::fromArgs(
        ArgsBuilder().int32(1).int64(3).bytes(QByteArray()).int64(9).bytes(QByteArray()))
                     .isNull());
    EXPECT_EQ(LatestTextMessagesInRoomRequest(7, 12, 500, 50).toString(),
        QStringLiteral("LatestTextMessagesInRoomRequest[requestId()=7, m_roomId=12, "
                       "m_greaterThanTextMessageId=500, "
                       "m_maxTextMessagesLimit=50]"));
}

TEST(LatestTextMessagesInRoomTest, NestedSetThatDoesNotDecodeLogsWrongArgs)
{
    test_support::LogCapture log;
    // The outer list is well formed, and it is the content of the element at index 2 that cannot
    // be parsed. A bad nested set makes the whole response null and is logged once, like a bad
    // outer list.
    EXPECT_TRUE(LatestTextMessagesInRoomResponse::fromArgs(
        ArgsBuilder().int32(1).int64(3).bytes("\x18").bytes(QByteArray()).bytes(QByteArray()))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(TextMessageBundleRequestTest, PairsBecomeTheMapWithTheLaterPairWinning)
{
    // The map travels as a flat list of room id and minimum message id in turn. The list 5, 10, 5,
    // 20 therefore sets room 5 to 10 and then to 20, and the last write stays.
    const TextMessageBundleRequest request
        = TextMessageBundleRequest::fromArgs(ArgsBuilder().int32(7).int64List({ 5, 10, 5, 20 }));
    ASSERT_FALSE(request.isNull());
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the template brackets.
    EXPECT_EQ(request.roomIdToMinTextMessageIdMap(), (QMap<qint64, qint64> { { 5, 20 } }));

    test_support::LogCapture log;
    // Three numbers leave room 7 without a partner. An odd length fails the request instead of
    // dropping the unpaired id.
    EXPECT_TRUE(TextMessageBundleRequest::fromArgs(ArgsBuilder().int32(7).int64List({ 5, 10, 7 }))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);

    // An empty list is an even length of zero and gives a valid request with no rooms.
    const TextMessageBundleRequest empty
        = TextMessageBundleRequest::fromArgs(ArgsBuilder().int32(7).int64List({}));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.roomIdToMinTextMessageIdMap().isEmpty());
}

TEST(TextMessageBundleRequestTest, MapGoesOutAscendingAndPrintsInBrackets)
{
    // Given as 8 then 3, the entries leave as 3, 100, 8, 1, because QMap iterates in ascending key
    // order. The bytes therefore do not depend on the order of insertion.
    const TextMessageBundleRequest request(7, { { 8, 1 }, { 3, 100 } });
    EXPECT_EQ(request.toArgs(), ArgsBuilder().int32(7).int64List({ 3, 100, 8, 1 }).args());
    EXPECT_EQ(request.toString(),
        QStringLiteral(
            "TextMessageBundleRequest[requestId()=7, m_roomIdToMinTextMessageIdMap=[3=100, 8=1]]"));
    const TextMessageBundleRequest empty(7, {});
    EXPECT_EQ(empty.toArgs(), ArgsBuilder().int32(7).int64List({}).args());
    EXPECT_EQ(empty.toString(),
        QStringLiteral(
            "TextMessageBundleRequest[requestId()=7, m_roomIdToMinTextMessageIdMap=[]]"));
}

TEST(TextMessageBundleResponseTest, NestedSetThatDoesNotDecodeFailsWithoutALineOfItsOwn)
{
    test_support::LogCapture log;
    // The same undecodable bytes as in the latest messages test also give a null response here,
    // but without a "Wrong args:" line. Callers have to check isNull, since the log may show
    // nothing under that text.
    EXPECT_TRUE(TextMessageBundleResponse::fromArgs(
        ArgsBuilder().int32(1).bytes("\x18").bytes(QByteArray()))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 0);
}

TEST(TextMessageIdToLastModifiedResponseTest, EmptyMapReadsAndAShortMapDoesNot)
{
    // Here an empty map is empty bytes, in contrast to the comment counts, which need an explicit
    // zero. The requested id range stays set even though no message was found in it.
    const TextMessageIdToLastModifiedResponse empty = TextMessageIdToLastModifiedResponse::fromArgs(
        ArgsBuilder().int32(1).int64(3).int64(1).int64(9).bytes(QByteArray()));
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.textMessageIdToLastModifiedMap().isEmpty());
    EXPECT_FALSE(empty.requestedTextMessageIdRange().isNull());

    test_support::LogCapture log;
    // Twelve bytes are not accepted as map content, so a damaged map is not cut down to the part
    // that could be read.
    EXPECT_TRUE(TextMessageIdToLastModifiedResponse::fromArgs(
        ArgsBuilder().int32(1).int64(3).int64(1).int64(9).bytes(QByteArray(12, 'x')))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
    // The first id after the room id is an int32, so the width rule covers the range elements too.
    // The log count was taken earlier and does not include this failure.
    EXPECT_TRUE(TextMessageIdToLastModifiedResponse::fromArgs(
        ArgsBuilder().int32(1).int64(3).int32(1).int64(9).bytes(QByteArray()))
                    .isNull());
}

// ---------------------------------------------------------------- pages, messages by id, page
// checksums

TEST(TextMessagePagesRequestTest, PerPageCountIsReadOnlyFromThreeElements)
{
    // The page size is read when the list has exactly three elements. With two it defaults to 10,
    // and with four the 25 is passed over and the default of 10 comes back, so appending a field
    // to this request would silently reset the page size.
    EXPECT_EQ(
        TextMessagePagesRequest::fromArgs(ArgsBuilder().int32(1).int64(3)).textMessagesPerPage(),
        10);
    EXPECT_EQ(TextMessagePagesRequest::fromArgs(ArgsBuilder().int32(1).int64(3).int32(25))
                  .textMessagesPerPage(),
        25);
    EXPECT_EQ(TextMessagePagesRequest::fromArgs(ArgsBuilder().int32(1).int64(3).int32(25).int32(7))
                  .textMessagesPerPage(),
        10);
    test_support::LogCapture log;
    // With three elements the last one must be an int32. A wrong type fails the request and does
    // not lead to the default.
    EXPECT_TRUE(
        TextMessagePagesRequest::fromArgs(ArgsBuilder().int32(1).int64(3).bytes(QByteArray()))
            .isNull());
    EXPECT_TRUE(TextMessagePagesRequest::fromArgs(ArgsBuilder().int64(1).int64(3)).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
    EXPECT_EQ(
        TextMessagePagesRequest().toString(), QStringLiteral("TextMessagePagesRequest[Null]"));
}

TEST(TextMessageSummaryChecksumsRequestTest, PerPageCountIsReadOnlyFromTwoElements)
{
    // The same exact-length rule as for the pages request, moved by one because there is no room
    // id: one element gives 10, two give the sent 4, and three give 10 again.
    EXPECT_EQ(
        TextMessageSummaryChecksumsRequest::fromArgs(ArgsBuilder().int32(1)).textMessagesPerPage(),
        10);
    EXPECT_EQ(TextMessageSummaryChecksumsRequest::fromArgs(ArgsBuilder().int32(1).int32(4))
                  .textMessagesPerPage(),
        4);
    EXPECT_EQ(TextMessageSummaryChecksumsRequest::fromArgs(ArgsBuilder().int32(1).int32(4).int32(9))
                  .textMessagesPerPage(),
        10);
}

TEST(TextMessageSummaryChecksumsResponseTest, EmptyMapAndRoomOrder)
{
    const TextMessageSummaryChecksumsResponse empty(1, {});
    EXPECT_EQ(empty.toArgs(), ArgsBuilder().int32(1).bytes(QByteArray()).args());
    // Just the end of the text is compared, so this check leaves the fields printed before the map
    // open.
    EXPECT_TRUE(empty.toString().endsWith(QStringLiteral("m_roomIdToChecksumMap={}]")));
    QMap<qint64, QByteArray> map;
    // Inserted in descending order on purpose, so the expected order 4 then 9 shows that the
    // output is sorted by room id.
    map.insert(9, QByteArray::fromHex("09"));
    map.insert(4, QByteArray::fromHex("04"));
    const TextMessageSummaryChecksumsResponse response(1, map);
    QByteArray nested;
    ASSERT_TRUE(response.toArgs().getByteArray(1, &nested));
    // The map is an argument list inside a bytes element: an int64 room id followed by its
    // checksum bytes, repeated, with no leading count. An empty map is therefore just empty bytes.
    EXPECT_EQ(nested,
        ArgsBuilder()
            .int64(4)
            .bytes(QByteArray::fromHex("04"))
            .int64(9)
            .bytes(QByteArray::fromHex("09"))
            .args()
            .data());
    // Checksums are printed as hex digits, so the single byte 04 appears as "04" next to the
    // decimal room id.
    EXPECT_TRUE(
        response.toString().endsWith(QStringLiteral("m_roomIdToChecksumMap={4:04, 9:09}]")));
}

TEST(TextMessagesRequestTest, RawIdArrayReadsWholeWordsAndNormalises)
{
    // The ids are packed as bare eight-byte words without type tags. 5, 3, 5 becomes the ascending
    // list 3, 5, because the ids end up in a set.
    EXPECT_EQ(TextMessagesRequest::fromArgs(ArgsBuilder().int32(1).bytes(rawIds({ 5, 3, 5 })))
                  .textMessageIds()
                  .list(),
        (QList<qint64> { 3, 5 }));
    // Seventeen bytes hold two whole words and one byte left over. Both words consist of eight 01
    // bytes, so they are the same id and the set has one entry; the last byte is dropped.
    EXPECT_EQ(TextMessagesRequest::fromArgs(ArgsBuilder().int32(1).bytes(QByteArray(17, '\x01')))
                  .textMessageIds()
                  .size(),
        1);
    // The same leftover byte after two different ids leaves both of them intact, so a ragged end
    // costs nothing but itself.
    EXPECT_EQ(TextMessagesRequest::fromArgs(ArgsBuilder().int32(1).bytes(rawIds({ 1, 2 }) + "\x01"))
                  .textMessageIds()
                  .size(),
        2);
    const TextMessagesRequest empty
        = TextMessagesRequest::fromArgs(ArgsBuilder().int32(1).bytes(QByteArray()));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.textMessageIds().isEmpty());
    // Sixteen bytes for two ids, the low byte of each word first, with no count in front.
    EXPECT_EQ(TextMessagesRequest(1, FlatSet<qint64>({ 1, 2 })).toArgs(),
        ArgsBuilder()
            .int32(1)
            .bytes(QByteArray::fromHex("01000000000000000200000000000000"))
            .args());
}

TEST(TextMessagesResponseTest, MessagesThatFitGoOutWholeWithoutALog)
{
    test_support::LogCapture log;
    // The baseline for the two overflow tests below: when everything fits, nothing is dropped and
    // no message of any level is logged.
    const TextMessagesResponse response(
        1, TextMessageSet({ rooms_test::sampleTextMessage(1), rooms_test::sampleTextMessage(2) }));
    const TextMessagesResponse decoded = TextMessagesResponse::fromArgs(response.toArgs());
    EXPECT_EQ(decoded.textMessages().size(), 2);
    EXPECT_TRUE(log.texts().isEmpty());
    // Empty bytes are an empty set, so a response without messages is not null.
    EXPECT_FALSE(
        TextMessagesResponse::fromArgs(ArgsBuilder().int32(1).bytes(QByteArray())).isNull());
}

TEST(TextMessagesResponseTest, OverflowKeepsTheLowestIdsThatFitAndWarns)
{
    // The large texts make the size limit take effect after two of the four messages. The response
    // object is built before the capture, since the limit is applied in toArgs and not in the
    // constructor.
    const QString threeMegabytes(3 * 1024 * 1024, QLatin1Char('m'));
    const TextMessagesResponse response(1,
        TextMessageSet({ rooms_test::sampleTextMessage(1, threeMegabytes),
            rooms_test::sampleTextMessage(2, threeMegabytes),
            rooms_test::sampleTextMessage(3, threeMegabytes), rooms_test::sampleTextMessage(4) }));
    test_support::LogCapture log;
    const ArgList body = response.toArgs();
    // Messages 3 and 4 are reported together in one warning that gives the number left out. The
    // response carries no error for this, so a receiver sees just a shorter set.
    EXPECT_EQ(log.texts(QtWarningMsg),
        QStringList {
            QStringLiteral("2 TextMessages were not serialized due to buffer overflow.") });
    const TextMessagesResponse decoded = TextMessagesResponse::fromArgs(body);
    ASSERT_EQ(decoded.textMessages().size(), 2);
    // The object still holds all four messages after writing two. The printed size therefore
    // describes what was requested to be sent, not what went into the body.
    EXPECT_EQ(response.toString(),
        QStringLiteral("TextMessagesResponse[m_requestId=1, ") + NoError
            + QStringLiteral(", m_textMessages.size()=4]"));
}

TEST(TextMessagesResponseTest, FirstMessageAboveTheCapLeavesAnEmptySet)
{
    // One message that is too large by itself comes first in id order, followed by one with the
    // fixture's default text.
    const QString eightMegabytes(8 * 1024 * 1024, QLatin1Char('m'));
    const TextMessagesResponse response(1,
        TextMessageSet({ rooms_test::sampleTextMessage(1, eightMegabytes),
            rooms_test::sampleTextMessage(2) }));
    test_support::LogCapture log;
    const ArgList body = response.toArgs();
    QByteArray messages("x");
    ASSERT_TRUE(body.getByteArray(1, &messages));
    // Writing stops at the first message that does not fit instead of skipping it. Message 2 is
    // dropped along with message 1, and the warning counts both.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(log.texts(QtWarningMsg),
        QStringList {
            QStringLiteral("2 TextMessages were not serialized due to buffer overflow.") });
}

// ---------------------------------------------------------------- text message updates

TEST(OneValueRequestTest, EnumerationsFallBackWithoutFailingAndWidthsAreStrict)
{
    {
        // The block ends this capture before the next one starts, so each count covers its own
        // decode.
        test_support::LogCapture log;
        // Priority 9 is unknown but has the right width, so the request decodes with Normal and
        // logs the replaced value.
        const SetTextMessagePriorityRequest request
            = SetTextMessagePriorityRequest::fromArgs(ArgsBuilder().int32(1).int64(42).int8(9));
        ASSERT_FALSE(request.isNull());
        EXPECT_EQ(request.textMessagePriority(), TextMessagePriority(TextMessagePriority::Normal));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 1);
    }
    test_support::LogCapture log;
    // The value 2 sent as int16 fails outright. Fallback is for unknown values in a correct int8
    // element, not for elements of another width.
    EXPECT_TRUE(SetTextMessagePriorityRequest::fromArgs(ArgsBuilder().int32(1).int64(42).int16(2))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(OneValueRequestTest, TypeValuesMapThroughTheTypeTable)
{
    // Decodes a type change request with fixed ids, so the checks below differ in nothing but the
    // raw type number.
    const auto typeOf = [](qint16 value) {
        return SetTextMessageTypeRequest::fromArgs(ArgsBuilder().int32(1).int64(42).int16(value))
            .textMessageType();
    };
    test_support::LogCapture log;
    // The number has to match a listed value exactly: 300 lies between Issue at 256 and Meeting at
    // 512 and becomes Regular, not the nearest lower type.
    EXPECT_EQ(typeOf(300), TextMessageType(TextMessageType::Regular));
    EXPECT_EQ(typeOf(256), TextMessageType(TextMessageType::Issue));
    EXPECT_EQ(typeOf(512), TextMessageType(TextMessageType::Meeting));
}

TEST(OneValueRequestTest, ReactionFailureLogsTheReaderErrorOnly)
{
    test_support::LogCapture log;
    EXPECT_TRUE(
        SetTextMessageUserReactionRequest::fromArgs(ArgsBuilder().int32(1).int64(42)).isNull());
    // The whole list of critical lines is compared, which also proves that no "Wrong args:" line
    // follows. Index 2 counts from zero and is the third element; the escaped quotes are part of
    // the logged text.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("\"Cannot read QString by index 2\"") });
    // A null QString is sent as a present but empty element, and that is valid. An empty reaction
    // and a missing one are therefore different cases.
    const SetTextMessageUserReactionRequest empty = SetTextMessageUserReactionRequest::fromArgs(
        ArgsBuilder().int32(1).int64(42).string(QString()));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.reactionUnicodeText().isEmpty());
    EXPECT_EQ(SetTextMessageUserReactionRequest(1, 42, QStringLiteral("+1")).toString(),
        QStringLiteral("SetTextMessageUserReactionRequest[m_requestId=1, m_textMessageId=42, "
                       "m_reactionUnicodeText=+1]"));
}

TEST(OneValueRequestTest, NullRequestsPrintTheirValues)
{
    // These two requests print no Null marker. A null one shows request id 0, message id -1 and
    // the default enum value, so in a log it looks like an ordinary request unless the -1 is
    // noticed.
    EXPECT_EQ(SetTextMessagePriorityRequest().toString(),
        QStringLiteral("SetTextMessagePriorityRequest[requestId()=0, m_textMessageId=-1, "
                       "m_textMessagePriority.name()=Normal]"));
    EXPECT_EQ(SetIssueStatusRequest().toString(),
        QStringLiteral("SetIssueStatusRequest[requestId()=0, m_textMessageId=-1, "
                       "m_issueStatus.name()=Backlog]"));
    EXPECT_EQ(
        SetIssueAssigneesRequest().toString(), QStringLiteral("SetIssueAssigneesRequest[Null]"));
    EXPECT_EQ(
        UpdateTextMessageRequest().toString(), QStringLiteral("UpdateTextMessageRequest[Null]"));
    EXPECT_EQ(SetTextMessageTypeResponse().toString(),
        QStringLiteral("SetTextMessageTypeResponse[Null]"));
}

TEST(OneValueResponseTest, ErrorElementIsRequired)
{
    // Empty bytes in the error element mean success, so the element is needed even when there is
    // nothing to report.
    EXPECT_FALSE(SetIssueTypeResponse::fromArgs(ArgsBuilder().int32(1).bytes(QByteArray()))
                     .error()
                     .hasError());
    test_support::LogCapture log;
    // Leaving the error out is not read as success: the response is null, and a caller must check
    // that before asking for the error.
    EXPECT_TRUE(SetIssueTypeResponse::fromArgs(ArgsBuilder().int32(1)).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(UpdateTextMessageRequestTest, WidthsAreStrictAndPropertyBytesPassUnchanged)
{
    test_support::LogCapture log;
    // The markup element is an int16 here where an int8 is expected, while the type before it
    // correctly has sixteen bits.
    EXPECT_TRUE(UpdateTextMessageRequest::fromArgs(
        ArgsBuilder().int32(1).int64(42).int16(0).int16(1).string(QString()).bytes(QByteArray()))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
    // Arbitrary bytes that the request must carry without parsing them. Whoever uses the
    // properties later has to deal with malformed content.
    const QByteArray junk = QByteArray::fromHex("ffff00");
    const UpdateTextMessageRequest request
        = UpdateTextMessageRequest::fromArgs(ArgsBuilder()
                                                 .int32(1)
                                                 .int64(42)
                                                 .int16(256)
                                                 .int8(2)
                                                 .string(QStringLiteral("t"))
                                                 .bytes(junk)
                                                 .int64(7));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.properties(), junk);
    // Six elements come out of the seven that went in: the trailing int64 is ignored on reading
    // and is not kept for writing. The enums return to their wire numbers, 256 and 2.
    EXPECT_EQ(request.toArgs(),
        ArgsBuilder()
            .int32(1)
            .int64(42)
            .int16(256)
            .int8(2)
            .string(QStringLiteral("t"))
            .bytes(junk)
            .args());
    EXPECT_EQ(request.toString(),
        QStringLiteral("UpdateTextMessageRequest[requestId()=1, m_textMessageId=42, "
                       "m_textMessageType.name()=Issue, m_textMarkupType.name()=TextHtml, "
                       "m_text=t, m_properties.size()=3]"));
}

TEST(UpdateTextMessageResponseTest, ErrorAnswerWritesMinusOneAndTheIdIsRequired)
{
    const ResponseError error(QStringLiteral("denied"));
    // Mirrors the create response: an error answer carries -1 in the id element, and a success
    // answer has empty error bytes.
    EXPECT_EQ(UpdateTextMessageResponse(5, error).toArgs(),
        ArgsBuilder().int32(5).bytes(error.toByteArray()).int64(-1).args());
    const UpdateTextMessageResponse success(5, 42);
    EXPECT_EQ(success.toArgs(), ArgsBuilder().int32(5).bytes(QByteArray()).int64(42).args());
    EXPECT_EQ(success.toString(),
        QStringLiteral("UpdateTextMessageResponse[m_requestId=5, ") + NoError
            + QStringLiteral(", m_updatedTextMessageId=42]"));
    test_support::LogCapture log;
    // Two elements with an empty error are not enough. The id must be on the wire in both
    // outcomes, which is why the writer fills in -1 when there is none.
    EXPECT_TRUE(
        UpdateTextMessageResponse::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray())).isNull());
}

// ---------------------------------------------------------------- issue and meeting properties

TEST(SetIssueAssigneesRequestTest, IdsAreNormalisedAndPrintedInBraces)
{
    // The ids 7, 3, 7 are sorted and reduced to 3, 7 on reading, so writing the request again may
    // give a different list from the one received.
    const SetIssueAssigneesRequest request = SetIssueAssigneesRequest::fromArgs(
        ArgsBuilder().int32(1).int64(42).int64List({ 7, 3, 7 }));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.toArgs(), ArgsBuilder().int32(1).int64(42).int64List({ 3, 7 }).args());
    EXPECT_EQ(request.toString(),
        QStringLiteral("SetIssueAssigneesRequest[requestId()=1, m_textMessageId=42, "
                       "m_issueAssigneesUserIds={3,7}]"));
    // An empty id list is a valid request whose set of assignees is empty, and is not taken as a
    // missing argument.
    EXPECT_FALSE(SetIssueAssigneesRequest::fromArgs(ArgsBuilder().int32(1).int64(42).int64List({}))
                     .isNull());
    test_support::LogCapture log;
    // Empty bytes are not accepted in place of an empty id list, nor a single int32 in place of a
    // list with one id. The element type is checked even when there is no content.
    EXPECT_TRUE(
        SetIssueAssigneesRequest::fromArgs(ArgsBuilder().int32(1).int64(42).bytes(QByteArray()))
            .isNull());
    EXPECT_TRUE(
        SetIssueAssigneesRequest::fromArgs(ArgsBuilder().int32(1).int64(42).int32(3)).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
}

TEST(SetIssueStatusAndTypeRequestTest, UnknownValuesFallBack)
{
    test_support::LogCapture log;
    // Status 6 is unknown and becomes Backlog with one log line, while 7 right after it is
    // Declined. The valid numbers have a gap, so a simple upper limit would not be enough to check
    // them.
    EXPECT_EQ(
        SetIssueStatusRequest::fromArgs(ArgsBuilder().int32(1).int64(42).int8(6)).issueStatus(),
        IssueStatus(IssueStatus::Backlog));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 1);
    EXPECT_EQ(
        SetIssueStatusRequest::fromArgs(ArgsBuilder().int32(1).int64(42).int8(7)).issueStatus(),
        IssueStatus(IssueStatus::Declined));
    EXPECT_EQ(SetIssueTypeRequest::fromArgs(ArgsBuilder().int32(1).int64(42).int8(0)).issueType(),
        IssueType(IssueType::Task));
}

TEST(SetMeetingDateTimeDurationRequestTest, SixteenBytesGiveDateAndDuration)
{
    // The id helper is used here just to pack two int64 values into sixteen bytes: first the UTC
    // start time in milliseconds, then the length in milliseconds, where 3600000 is one hour.
    const QByteArray bytes = rawIds({ 1700000000000, 3600000 });
    const SetMeetingDateTimeDurationRequest request = SetMeetingDateTimeDurationRequest::fromArgs(
        ArgsBuilder().int32(1).int64(42).bytes(bytes));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.meetingDateTimeDuration().dateTimeUtcMillis(), 1700000000000);
    EXPECT_EQ(request.meetingDateTimeDuration().durationMillis(), 3600000);
}

TEST(SetMeetingDateTimeDurationRequestTest, NullDurationIsRefused)
{
    {
        // Empty bytes give the null duration without a complaint from the nested reader, so the
        // request's own refusal is the single critical line.
        test_support::LogCapture log;
        EXPECT_TRUE(SetMeetingDateTimeDurationRequest::fromArgs(
            ArgsBuilder().int32(1).int64(42).bytes(QByteArray()))
                        .isNull());
        EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1);
        EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
    }
    {
        test_support::LogCapture log;
        EXPECT_TRUE(SetMeetingDateTimeDurationRequest::fromArgs(
            ArgsBuilder().int32(1).int64(42).bytes(QByteArray(15, 'x')))
                        .isNull());
        // Fifteen bytes are one short of the required sixteen. The nested reader logs the bad
        // length first and the request then logs its refusal, so the order of the two lines is
        // fixed as well.
        const QStringList lines = log.texts(QtCriticalMsg);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Wrong serializedForm.length()")));
        EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Wrong args:")));
    }
    // A request with an unset duration can be built and written, but its empty bytes are refused
    // on reading. This message cannot be used to clear a meeting time, and such a request does not
    // survive a round trip.
    const SetMeetingDateTimeDurationRequest unset(1, 42, DateTimeDuration());
    EXPECT_EQ(unset.toArgs(), ArgsBuilder().int32(1).int64(42).bytes(QByteArray()).args());
    test_support::LogCapture log;
    EXPECT_TRUE(SetMeetingDateTimeDurationRequest::fromArgs(unset.toArgs()).isNull());
}

} // namespace
