/*
 * Pins down how attachment messages are written to argument lists, read back and printed for the
 * log. Most tests build a list with ArgsBuilder, pass it to fromArgs and check the fields, or
 * compare toArgs with an expected list. A list of the wrong shape gives a null message and a
 * critical "Wrong args:" entry, which LogCapture counts. Optional trailing elements, empty byte
 * arrays and unknown enum numbers follow rules of their own, and these differ from one message to
 * another. Element types matter as much as values: an int32 is not accepted where an int64 is
 * expected.
 */
#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedRequest.h"
#include "client_server_protocol/src/attachment/AttachmentPagesRequest.h"
#include "client_server_protocol/src/attachment/AttachmentPagesResponse.h"
#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsRequest.h"
#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsResponse.h"
#include "client_server_protocol/src/attachment/AttachmentsRequest.h"
#include "client_server_protocol/src/attachment/AttachmentsResponse.h"
#include "client_server_protocol/src/attachment/create/AttachmentCreatedEvent.h"
#include "client_server_protocol/src/attachment/create/CreateAttachmentRequest.h"
#include "client_server_protocol/src/attachment/create/CreateAttachmentResponse.h"
#include "client_server_protocol/src/attachment/delete/DeleteAttachmentRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"
#include "client_server_protocol/src/attachment/move_to_another_text_message/MoveAttachmentToAnotherTextMessageRequest.h"
#include "client_server_protocol/src/attachment/thumbnail/SetAttachmentThumbnailRequest.h"
#include "client_server_protocol/src/attachment/update/AttachmentChangedEvent.h"
#include "client_server_protocol/src/attachment/update/SetAttachmentFileChecksumRequest.h"
#include "client_server_protocol/src/attachment/update/UpdateAttachmentStateRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkResponse.h"
#include "client_server_protocol/src/attachment/upload/AttachmentFileInfoResponse.h"
#include "client_server_protocol/src/attachment/upload/AttachmentUploadProgressEvent.h"
#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "client_server_protocol/tests/room_messages/MessageFixtures.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QMetaType>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

using client_server_protocol_impl::AttachmentSerializer;

namespace {

using namespace client_server_protocol;
using rooms_test::rawIds;
using test_support::ArgsBuilder;

// The text a response prints for its error part when there is no error. It is shared by the
// toString checks below.
const QString NoError = QStringLiteral("m_error=ResponseError[m_errorCode=0, m_errorText=]");

// ---------------------------------------------------------------- per-page counts

struct PerPageCase
{
    const char* name;
    ArgList list;
    // Holds the count expected after decoding. When it is empty, the list must be rejected
    // altogether, which is different from falling back to the default of 10.
    std::optional<int> perPage; // nothing: the null request
};

class AttachmentPagesRequestPerPageTest : public testing::TestWithParam<PerPageCase>
{
};

// The optional count is recognised by the length of the list. Two elements give 10, a third int32
// of 25 gives 25, and a fourth element makes the decoder ignore the 25 and return to 10.
TEST_P(AttachmentPagesRequestPerPageTest, ReadsThePerPageCountOnlyFromTheWrittenLength)
{
    // Has to exist before fromArgs runs, because the rejected cases count the message logged
    // during decoding.
    test_support::LogCapture log;
    const AttachmentPagesRequest request = AttachmentPagesRequest::fromArgs(GetParam().list);
    EXPECT_EQ(request.isNull(), !GetParam().perPage.has_value());
    if (GetParam().perPage) {
        EXPECT_EQ(request.attachmentsPerPage(), *GetParam().perPage);
        // Every accepted list in the table uses room 42, so the room can be checked without a
        // field of its own.
        EXPECT_EQ(request.roomId(), 42);
    } else {
        EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
    }
}

// The last two lists fail on type alone: the text "25" is not converted to a number, and a room id
// sent as int32 is not widened to int64.
INSTANTIATE_TEST_SUITE_P(Lists, AttachmentPagesRequestPerPageTest,
    testing::Values(PerPageCase { "Absent", ArgsBuilder().int32(1).int64(42), 10 },
        PerPageCase { "Given", ArgsBuilder().int32(1).int64(42).int32(25), 25 },
        PerPageCase {
            "LongerListIgnoresIt", ArgsBuilder().int32(1).int64(42).int32(25).int32(7), 10 },
        PerPageCase { "StringFails", ArgsBuilder().int32(1).int64(42).string(QStringLiteral("25")),
            std::nullopt },
        PerPageCase { "Int32RoomFails", ArgsBuilder().int32(1).int32(42), std::nullopt }),
    [](const testing::TestParamInfo<PerPageCase>& info) { return std::string(info.param.name); });

TEST(AttachmentSummaryChecksumsRequestTest, ReadsThePerPageCountOnlyFromTwoElements)
{
    EXPECT_EQ(
        AttachmentSummaryChecksumsRequest::fromArgs(ArgsBuilder().int32(1)).attachmentsPerPage(),
        10);
    EXPECT_EQ(AttachmentSummaryChecksumsRequest::fromArgs(ArgsBuilder().int32(1).int32(5))
                  .attachmentsPerPage(),
        5);
    // A third element changes the length that marks the count as present, so the 5 is skipped and
    // the default of 10 applies.
    EXPECT_EQ(AttachmentSummaryChecksumsRequest::fromArgs(ArgsBuilder().int32(1).int32(5).int32(6))
                  .attachmentsPerPage(),
        10);
    // The default of 10 belongs to decoding. A default-constructed request holds 0 instead.
    EXPECT_EQ(AttachmentSummaryChecksumsRequest().attachmentsPerPage(), 0);
}

TEST(AttachmentSummaryChecksumsResponseTest, PrintsRoomsAscendingWithHexChecksums)
{
    QMap<qint64, QByteArray> map;
    // Room 9 is inserted first on purpose. QMap iterates by ascending key, so the log must still
    // show room 4 before room 9.
    map.insert(9, QByteArray::fromHex("01"));
    map.insert(4, QByteArray::fromHex("0aff"));
    EXPECT_EQ(AttachmentSummaryChecksumsResponse(3, map).toString(),
        QStringLiteral("AttachmentSummaryChecksumsResponse[m_requestId=3, ") + NoError
            + QStringLiteral(", m_roomIdToChecksumMap={4:0aff, 9:01}]"));
    EXPECT_TRUE(AttachmentSummaryChecksumsResponse(3, {}).toString().endsWith(
        QStringLiteral("m_roomIdToChecksumMap={}]")));
}

// ---------------------------------------------------------------- sync responses

TEST(AttachmentPagesResponseTest, NullResponseWritesRoomMinusOneAndAnEmptyPageList)
{
    // The null response still writes all three elements. Its room is -1 whereas its request id is
    // 0, so the two must not be unified without changing the wire form.
    EXPECT_EQ(AttachmentPagesResponse().toArgs(),
        ArgsBuilder().int32(0).int64(-1).bytes(QByteArray()).args());
}

TEST(AttachmentIdToLastModifiedRequestTest, NullRangeTravelsAsZeroBoundsAndComesBackNotNull)
{
    // Being null is not carried by the wire form. A null range is written as the bounds 0 and 0,
    // and the decoder builds an ordinary range from them, so a receiver cannot tell the two apart
    // with isNull().
    const AttachmentIdToLastModifiedRequest request(1, 42, EntityIdRange());
    EXPECT_EQ(request.toArgs(), ArgsBuilder().int32(1).int64(42).int64(0).int64(0).args());
    const AttachmentIdToLastModifiedRequest decoded
        = AttachmentIdToLastModifiedRequest::fromArgs(request.toArgs());
    EXPECT_FALSE(decoded.attachmentIdRange().isNull());
    EXPECT_EQ(decoded.attachmentIdRange().minEntityId(), 0);
    EXPECT_EQ(decoded.attachmentIdRange().maxEntityId(), 0);
}

TEST(AttachmentsRequestTest, RawIdArrayIgnoresTrailingBytesAndIsNormalised)
{
    // Ids are packed as 8 bytes each. Three ids and 4 spare bytes make 28 bytes, from which three
    // whole ids are read; sorting and removing the repeated 7 leaves 3 and 7.
    const AttachmentsRequest request = AttachmentsRequest::fromArgs(
        ArgsBuilder().int32(1).bytes(rawIds({ 7, 3, 7 }) + QByteArray("\x01\x02\x03\x04", 4)));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.attachmentIds().list(), (QList<qint64> { 3, 7 }));
    // Twenty zero bytes hold two whole ids and 4 spare bytes. Both ids are 0, so the set keeps
    // one.
    EXPECT_EQ(AttachmentsRequest::fromArgs(ArgsBuilder().int32(1).bytes(QByteArray(20, '\0')))
                  .attachmentIds()
                  .size(),
        1);
    // Here the two ids differ, so both survive and just the 4 spare bytes are dropped. The size of
    // 2 shows that the tail is not padded into a third id.
    EXPECT_EQ(AttachmentsRequest::fromArgs(
                  ArgsBuilder().int32(1).bytes(rawIds({ 1, 2 }) + "\x05\x06\x07\x08"))
                  .attachmentIds()
                  .size(),
        2);
    EXPECT_EQ(request.toString(),
        QStringLiteral("AttachmentsRequest[requestId()=1, m_attachmentIds.size()=2]"));
}

TEST(AttachmentsRequestTest, WritesIdsLittleEndianWithoutFraming)
{
    // The set orders its ids, so -1 is written before 2 although it was given second. It appears
    // as eight ff bytes, and 2 as 02 followed by seven zero bytes, with no count or separator in
    // front.
    EXPECT_EQ(AttachmentsRequest(1, FlatSet<qint64>({ 2, -1 })).toArgs(),
        ArgsBuilder()
            .int32(1)
            .bytes(QByteArray::fromHex("ffffffffffffffff0200000000000000"))
            .args());
    // No ids means a byte array of length zero, but the element itself must still be present in
    // the list.
    EXPECT_EQ(AttachmentsRequest(1, FlatSet<qint64>()).toArgs(),
        ArgsBuilder().int32(1).bytes(QByteArray()).args());
}

TEST(AttachmentsResponseTest, SetThatDoesNotDecodeGivesTheNullResponse)
{
    test_support::LogCapture log;
    // The list has the right length and types, so the failure comes from the content of the bytes.
    // It is reported in the same way as a wrongly shaped list.
    const AttachmentsResponse response
        = AttachmentsResponse::fromArgs(ArgsBuilder().int32(1).bytes("\x18\x01"));
    EXPECT_TRUE(response.isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

// ---------------------------------------------------------------- creation and deletion

TEST(CreateAttachmentRequestTest, LogListsTheTextMessageBeforeTheRoom)
{
    // The constructor and the wire both put room 3 before text message 42. The printed form swaps
    // them, so the log must not be read as the order of the elements.
    const CreateAttachmentRequest request(5, 3, 42, QStringLiteral("a.txt"), 10);
    EXPECT_EQ(request.toArgs(),
        ArgsBuilder().int32(5).int64(3).int64(42).string(QStringLiteral("a.txt")).int64(10).args());
    EXPECT_EQ(request.toString(),
        QStringLiteral("CreateAttachmentRequest[requestId()=5, m_textMessageId=42, "
                       "m_roomId=3, m_fileName=a.txt, m_fileSize=10]"));
}

TEST(CreateAttachmentRequestTest, MissingOrMistypedElementsFail)
{
    test_support::LogCapture log;
    // Four elements: the file size is missing, and it has no default.
    EXPECT_TRUE(CreateAttachmentRequest::fromArgs(
        ArgsBuilder().int32(5).int64(3).int64(42).string(QStringLiteral("a")))
                    .isNull());
    // All five elements are present, but the room id is an int32.
    EXPECT_TRUE(CreateAttachmentRequest::fromArgs(
        ArgsBuilder().int32(5).int32(3).int64(42).string(QStringLiteral("a")).int64(1))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
}

TEST(CreateAttachmentResponseTest, DecodedResponseDropsTheErrorAndKeepsTheAttachment)
{
    // A real error is encoded so that the test shows it being discarded. With an empty element,
    // the check for no error would pass whether or not the decoder read it.
    const ResponseError error(QStringLiteral("ignored"));
    const CreateAttachmentResponse response = CreateAttachmentResponse::fromArgs(
        ArgsBuilder()
            .int32(5)
            .bytes(error.toByteArray())
            .bytes(AttachmentSerializer::toByteArray(rooms_test::sampleAttachment())));
    ASSERT_FALSE(response.isNull());
    EXPECT_FALSE(response.error().hasError());
    // 15 is the id of the shared sample attachment, which shows that the bytes after the skipped
    // error were decoded.
    EXPECT_EQ(response.attachment().attachmentId(), 15);
}

TEST(CreateAttachmentResponseTest, EmptyAttachmentBytesGiveTheNullAttachment)
{
    // Empty bytes stand for a null attachment and are not a decoding failure. The message itself
    // stays valid, so a caller has to check the attachment separately from the message.
    const CreateAttachmentResponse response = CreateAttachmentResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray()).bytes(QByteArray()));
    EXPECT_FALSE(response.isNull());
    EXPECT_TRUE(response.attachment().isNull());
    const AttachmentCreatedEvent event
        = AttachmentCreatedEvent::fromArgs(ArgsBuilder().bytes(QByteArray()));
    EXPECT_FALSE(event.isNull());
    EXPECT_TRUE(event.attachment().isNull());
    // The writing side uses the same convention: a null attachment becomes empty bytes, just as
    // the absence of an error does.
    EXPECT_EQ(CreateAttachmentResponse(5, Attachment()).toArgs(),
        ArgsBuilder().int32(5).bytes(QByteArray()).bytes(QByteArray()).args());
}

TEST(AttachmentEventTest, AttachmentBytesThatDoNotDecodeFailTheEvent)
{
    test_support::LogCapture log;
    // One byte that does not form an attachment is rejected, unlike an empty array. Both events
    // must treat it alike.
    EXPECT_TRUE(AttachmentCreatedEvent::fromArgs(ArgsBuilder().bytes("\x08")).isNull());
    EXPECT_TRUE(AttachmentChangedEvent::fromArgs(ArgsBuilder().bytes("\x08")).isNull());
    // The element count is right, but an int64 stands where the attachment bytes belong. This adds
    // the third expected log entry.
    EXPECT_TRUE(AttachmentChangedEvent::fromArgs(ArgsBuilder().int64(1)).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 3);
    EXPECT_TRUE(
        AttachmentChangedEvent::fromArgs(ArgsBuilder().bytes(QByteArray())).attachment().isNull());
}

TEST(AttachmentResponsesTest, PayloadFreeResponsesCarryIdAndErrorOnly)
{
    const ResponseError error(QStringLiteral("denied"));
    // These three responses consist of the request id and the encoded error, with nothing to say
    // which attachment was meant. The sender has to match the answer by request id.
    EXPECT_EQ(DeleteAttachmentResponse(5, error).toArgs(),
        ArgsBuilder().int32(5).bytes(error.toByteArray()).args());
    EXPECT_EQ(MoveAttachmentToAnotherTextMessageResponse(5, error).toArgs(),
        ArgsBuilder().int32(5).bytes(error.toByteArray()).args());
    // Without an error the second element is still written, as empty bytes, so the list keeps its
    // length of two.
    EXPECT_EQ(SetAttachmentThumbnailResponse(5, ResponseError()).toArgs(),
        ArgsBuilder().int32(5).bytes(QByteArray()).args());
}

// ---------------------------------------------------------------- chunks and thumbnails

TEST(AttachmentChunkRequestTest, AbsentLengthIsTheUsualChunkSize)
{
    // Three elements leave out the length, and the decoder fills in 1024000. Writing the request
    // again produces four elements, so the default becomes explicit once a request has been
    // decoded.
    const AttachmentChunkRequest request
        = AttachmentChunkRequest::fromArgs(ArgsBuilder().int32(1).int64(15).int64(4096));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.dataChunkLength(), 1024000);
    EXPECT_EQ(request.toArgs(), ArgsBuilder().int32(1).int64(15).int64(4096).int32(1024000).args());
    // A default-constructed request writes a length of 0, because the usual chunk size is supplied
    // by fromArgs.
    EXPECT_EQ(AttachmentChunkRequest().toArgs(),
        ArgsBuilder().int32(0).int64(0).int64(0).int32(0).args());
}

TEST(AttachmentChunkRequestTest, Int64LengthFails)
{
    test_support::LogCapture log;
    // A length of the wrong type rejects the request. The default is used when the element is
    // absent and does not stand in for one that cannot be read.
    EXPECT_TRUE(
        AttachmentChunkRequest::fromArgs(ArgsBuilder().int32(1).int64(15).int64(4096).int64(10))
            .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(AttachmentChunkResponseTest, ErrorWithEmptyDataSurvivesTheWire)
{
    // A failed read has no data to send. The decoder must accept the empty array and still deliver
    // the error text, attachment id and offset, in contrast to CreateAttachmentResponse, which
    // drops the error on decoding.
    const AttachmentChunkResponse response(
        3, ResponseError(QStringLiteral("read failed")), 15, 4096, QByteArray());
    const AttachmentChunkResponse decoded = AttachmentChunkResponse::fromArgs(response.toArgs());
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.error().errorText(), QStringLiteral("read failed"));
    EXPECT_EQ(decoded.attachmentId(), 15);
    EXPECT_EQ(decoded.offset(), 4096);
    EXPECT_TRUE(decoded.data().isEmpty());
}

TEST(AttachmentChunkResponseTest, LogShowsTheSizeOfTheDataOnly)
{
    // The payload of 2 * 1024 * 1024 bytes must appear as the number 2097152, which keeps the
    // content of a chunk out of the log.
    const AttachmentChunkResponse response(
        3, ResponseError(), 15, 0, QByteArray(2 * 1024 * 1024, 'z'));
    EXPECT_EQ(response.toString(),
        QStringLiteral("AttachmentChunkResponse[m_requestId=3, ") + NoError
            + QStringLiteral(", m_attachmentId=15, m_offset=0, m_data.size()=2097152]"));
}

TEST(SetAttachmentThumbnailRequestTest, LogShowsTheLengthOfTheImageOnly)
{
    // As with chunks, the image is represented by its length, 300 here, and its bytes are not
    // printed.
    EXPECT_EQ(SetAttachmentThumbnailRequest(3, 15, QByteArray(300, 'z')).toString(),
        QStringLiteral("SetAttachmentThumbnailRequest[requestId()=3, m_attachmentId=15, "
                       "m_thumbnailImageData.length()=300]"));
    EXPECT_EQ(SetAttachmentThumbnailRequest().toString(),
        QStringLiteral("SetAttachmentThumbnailRequest[Null]"));
}

// ---------------------------------------------------------------- updates

TEST(UpdateAttachmentStateRequestTest, StateBytesMapThroughTheStateTable)
{
    // The state travels as an int8 whose number is looked up in a table; 13 is a known entry.
    EXPECT_EQ(UpdateAttachmentStateRequest::fromArgs(ArgsBuilder().int32(1).int64(15).int8(13))
                  .attachmentState(),
        AttachmentState(AttachmentState::ChecksumVerificationOnServerSideMismatch));
    test_support::LogCapture log;
    // The number 2 has no entry in the table. The request is still accepted with the Initial state
    // and a critical message is logged, so a non-null request does not prove that the sent state
    // was recognised.
    const UpdateAttachmentStateRequest unknown
        = UpdateAttachmentStateRequest::fromArgs(ArgsBuilder().int32(1).int64(15).int8(2));
    EXPECT_FALSE(unknown.isNull());
    EXPECT_EQ(unknown.attachmentState(), AttachmentState(AttachmentState::Initial));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
    // 13 is a known state number, but as an int32 it has the wrong element type. The type is
    // checked apart from the number, and a mismatch gives a null request with no fallback to
    // Initial.
    EXPECT_TRUE(UpdateAttachmentStateRequest::fromArgs(ArgsBuilder().int32(1).int64(15).int32(13))
                    .isNull());
}

TEST(UpdateAttachmentStateRequestTest, NullRequestWritesTheInitialState)
{
    // Initial is written as 1, not 0, so the null request is not all zeros on the wire.
    EXPECT_EQ(
        UpdateAttachmentStateRequest().toArgs(), ArgsBuilder().int32(0).int64(0).int8(1).args());
    EXPECT_EQ(
        UpdateAttachmentStateRequest(2, 15, AttachmentState(AttachmentState::Initial)).toString(),
        QStringLiteral("UpdateAttachmentStateRequest[requestId()=2, m_attachmentId=15, "
                       "m_attachmentState.name()=Initial]"));
}

TEST(SetAttachmentFileChecksumRequestTest, PrintsTheChecksumInLowerCaseHex)
{
    // The hex input is in upper case to show that the output case comes from the printing code:
    // the bytes 0A and FF must appear as 0aff.
    EXPECT_EQ(SetAttachmentFileChecksumRequest(2, 15, QByteArray::fromHex("0AFF")).toString(),
        QStringLiteral("SetAttachmentFileChecksumRequest[requestId()=2, m_attachmentId=15, "
                       "m_attachmentFileChecksum=0aff]"));
}

// ---------------------------------------------------------------- upload

TEST(AppendAttachmentChunkRequestTest, PrintsTheChunkSizeOnly)
{
    EXPECT_EQ(AppendAttachmentChunkRequest(12, 345, 0, QByteArray(1024000, 'c')).toString(),
        QStringLiteral(
            "AppendAttachmentChunkRequest[requestId()=12, m_attachmentId=345, m_chunkOffset=0, "
            "m_chunkData.size()=1024000]"));
    // An empty chunk is written as an element of length zero and is not left out, which matters
    // because the reader requires that element.
    EXPECT_EQ(AppendAttachmentChunkRequest(12, 345, 0, QByteArray()).toArgs(),
        ArgsBuilder().int32(12).int64(345).int64(0).bytes(QByteArray()).args());
}

TEST(AppendAttachmentChunkRequestTest, ChunkIsARequiredByteArray)
{
    test_support::LogCapture log;
    // With three elements the chunk is absent, and no empty chunk is assumed in its place.
    EXPECT_TRUE(AppendAttachmentChunkRequest::fromArgs(ArgsBuilder().int32(12).int64(345).int64(0))
                    .isNull());
    // A string is not accepted as bytes, even though it too could carry the data.
    EXPECT_TRUE(AppendAttachmentChunkRequest::fromArgs(
        ArgsBuilder().int32(12).int64(345).int64(0).string(QStringLiteral("x")))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 2);
}

// One row of the decoding table: a list to read and everything that must be observed afterwards,
// including the log.
struct ChunkResponseCase
{
    const char* name;
    ArgList list;
    bool decodes;
    // Also checked for rows that do not decode. A null response reports NoError, so callers must
    // look at isNull() before they trust this value.
    AppendAttachmentChunkError::Value error;
    // Counts the complaints about an unknown error number. They are separate from "Wrong args:",
    // since such a number does not reject the response.
    int unexpectedValueLogs;
};

class AppendAttachmentChunkResponseDecodeTest : public testing::TestWithParam<ChunkResponseCase>
{
};

TEST_P(AppendAttachmentChunkResponseDecodeTest, DecodesAsTheTableSays)
{
    const ChunkResponseCase& c = GetParam();
    test_support::LogCapture log;
    const AppendAttachmentChunkResponse response = AppendAttachmentChunkResponse::fromArgs(c.list);
    EXPECT_EQ(!response.isNull(), c.decodes);
    EXPECT_EQ(response.appendAttachmentChunkError(), AppendAttachmentChunkError(c.error));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), c.unexpectedValueLogs);
    // Ties the two outcomes together: a rejected list logs exactly one "Wrong args:", and an
    // accepted one logs none, even when its error number was unknown.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), c.decodes ? 0 : 1);
}

using E = AppendAttachmentChunkError;
// The fourth element is optional and, unlike the per-page count, is still read when more elements
// follow: int8(5) before an extra int64 gives FileWriteError. The numbers 7 and -1 fall back to
// NoError with one log entry, while an int32 rejects the list. The second element must be bytes,
// but its content is not examined, so "junk" passes.
INSTANTIATE_TEST_SUITE_P(Lists, AppendAttachmentChunkResponseDecodeTest,
    testing::Values(ChunkResponseCase { "NoErrorElement",
                        ArgsBuilder().int32(1).bytes(QByteArray()).int64(15), true, E::NoError, 0 },
        ChunkResponseCase { "ErrorBytesIgnored",
            ArgsBuilder().int32(1).bytes("junk").int64(15).int8(3), true, E::WrongChunkOffsetError,
            0 },
        ChunkResponseCase { "StringInPlaceOfErrorBytes",
            ArgsBuilder().int32(1).string(QStringLiteral("x")).int64(15), false, E::NoError, 0 },
        ChunkResponseCase { "OutOfRangeSeven",
            ArgsBuilder().int32(1).bytes(QByteArray()).int64(15).int8(7), true, E::NoError, 1 },
        ChunkResponseCase { "OutOfRangeMinusOne",
            ArgsBuilder().int32(1).bytes(QByteArray()).int64(15).int8(-1), true, E::NoError, 1 },
        ChunkResponseCase { "Int32Error",
            ArgsBuilder().int32(1).bytes(QByteArray()).int64(15).int32(3), false, E::NoError, 0 },
        ChunkResponseCase { "ExtraElementIgnored",
            ArgsBuilder().int32(1).bytes(QByteArray()).int64(15).int8(5).int64(1), true,
            E::FileWriteError, 0 }),
    [](const testing::TestParamInfo<ChunkResponseCase>& info) {
        return std::string(info.param.name);
    });

TEST(AppendAttachmentChunkResponseTest, WritesAnEmptyErrorElementWhateverTheOutcome)
{
    // The outcome travels as the int8 in the fourth element, 4 for ChunkDataTooLongError. The
    // second element stays empty even for a failure, so a reader that looks only there would miss
    // it.
    EXPECT_EQ(AppendAttachmentChunkResponse(1, 15, E::ChunkDataTooLongError).toArgs(),
        ArgsBuilder().int32(1).bytes(QByteArray()).int64(15).int8(4).args());
    // This null form also prints its fields, whereas other messages in these tests print just
    // [Null].
    EXPECT_EQ(AppendAttachmentChunkResponse().toString(),
        QStringLiteral(
            "AppendAttachmentChunkResponse[Null, m_attachmentId=0, m_error.name()=NoError]"));
}

TEST(AppendAttachmentChunkResponseTest, TravelsThroughTheMetaTypeSystem)
{
    // A non-default error is chosen deliberately. QVariant returns a default-constructed value
    // when a conversion fails, and that one would report NoError, so FileWriteError proves that
    // the stored response came back.
    const AppendAttachmentChunkResponse response(1, 15, E::FileWriteError);
    const QVariant variant = QVariant::fromValue(response);
    EXPECT_TRUE(QMetaType::fromType<AppendAttachmentChunkResponse>().isValid());
    EXPECT_EQ(variant.value<AppendAttachmentChunkResponse>().appendAttachmentChunkError(),
        E(E::FileWriteError));
}

TEST(AttachmentFileInfoResponseTest, CarriesNoErrorElement)
{
    // The list goes straight from the request id to the attachment id. The printed form still
    // shows an error part, always the empty one in this check, although no such element is sent.
    const AttachmentFileInfoResponse response(12, 345, true, 2048000);
    EXPECT_EQ(
        response.toArgs(), ArgsBuilder().int32(12).int64(345).boolean(true).int64(2048000).args());
    EXPECT_EQ(response.toString(),
        QStringLiteral("AttachmentFileInfoResponse[m_requestId=12, ") + NoError
            + QStringLiteral(", m_attachmentId=345, m_isFileExistOnServer=true, "
                             "m_uploadedPartSize=2048000]"));
    test_support::LogCapture log;
    // An int8 of 1 is not taken as true; the flag has to be a real bool.
    EXPECT_TRUE(
        AttachmentFileInfoResponse::fromArgs(ArgsBuilder().int32(12).int64(345).int8(1).int64(2))
            .isNull());
    // A fifth element is ignored, so a longer list still decodes.
    EXPECT_FALSE(AttachmentFileInfoResponse::fromArgs(
        ArgsBuilder().int32(12).int64(345).boolean(false).int64(2).int64(9))
                     .isNull());
}

TEST(AttachmentUploadProgressEventTest, NullEventHoldsZeros)
{
    const AttachmentUploadProgressEvent event;
    EXPECT_EQ(event.attachmentId(), 0);
    EXPECT_EQ(event.numberOfBytesDone(), 0);
    EXPECT_EQ(event.toString(), QStringLiteral("AttachmentUploadProgressEvent[Null]"));
    // The null event writes its zeros like any other event, and reading them gives an event that
    // is not null. The null mark is lost in transit, and only the zero values remain.
    const AttachmentUploadProgressEvent decoded
        = AttachmentUploadProgressEvent::fromArgs(event.toArgs());
    EXPECT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.numberOfBytesDone(), 0);
}

} // namespace
