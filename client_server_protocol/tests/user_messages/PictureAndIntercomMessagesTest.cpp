/*
 * Checks decoding, encoding and log text for user picture, thumbnail and intercom messages.
 * Argument lists built by hand go through fromArgs, and the tests look at which odd inputs are
 * tolerated, which are replaced by a fallback, and which make the message null. Thumbnails are
 * read by a leading count, whereas intercom summaries are read until the list ends, so truncated
 * input is tested separately for each. Room and user id lists come out sorted and without
 * duplicates, which is why inputs are often given unsorted or repeated.
 */
#include "client_server_protocol/src/impl/UserPictureSerializer.h"
#include "client_server_protocol/src/user_intercom/SetUserIntercomSummaryRequest.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesResponse.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummaryChangedEvent.h"
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "client_server_protocol/src/user_picture/UserPictureChangedEvent.h"
#include "client_server_protocol/src/user_picture/UserPictureResponse.h"
#include "client_server_protocol/src/user_picture/UserPicturesChecksumResponse.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "client_server_protocol/tests/user_messages/UserMessageFixtures.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace client_server_protocol;
using namespace users_test;
using test_support::ArgsBuilder;

namespace {

// Empty picture bytes are a valid way to say that there is no picture: the message is non-null and
// the picture inside it is null. Status byte 0 decodes to StatusNotFound.
TEST(UserPictureMessages, EmptyPictureElementIsANullPicture)
{
    const auto response = UserPictureResponse::fromArgs(
        ArgsBuilder().int32(5).int8(0).int64(7).bytes(QByteArray()));
    ASSERT_FALSE(response.isNull());
    EXPECT_TRUE(response.userPicture().isNull());
    EXPECT_EQ(response.status(), UserPictureResponse::StatusNotFound);
    const auto event = UserPictureChangedEvent::fromArgs(ArgsBuilder().bytes(QByteArray()));
    ASSERT_FALSE(event.isNull());
    EXPECT_TRUE(event.userPicture().isNull());
    EXPECT_EQ(event.toArgs(), ArgsBuilder().bytes(QByteArray()).args());

    // Bytes that are present but unreadable are treated differently from empty ones: the whole
    // event becomes null.
    test_support::LogCapture logs;
    EXPECT_TRUE(
        UserPictureChangedEvent::fromArgs(ArgsBuilder().bytes(QByteArray::fromHex("ffffffff")))
            .isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(UserPictureResponse, StatusOutsideTableAndNullForm)
{
    test_support::LogCapture logs;
    // An unknown status number doesn't refuse the message. Status 5 falls back to
    // StatusNotModified and logs a critical entry that names the number.
    const auto response = UserPictureResponse::fromArgs(
        ArgsBuilder().int32(5).int8(5).int64(7).bytes(QByteArray()));
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response.status(), UserPictureResponse::StatusNotModified);
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Unexpected statusValue: 5")), 1);
    // A default response can still be encoded, giving request id 0, status byte 1, id -1 and empty
    // picture bytes.
    EXPECT_EQ(UserPictureResponse().toArgs(),
        ArgsBuilder().int32(0).int8(1).int64(-1).bytes(QByteArray()).args());
    EXPECT_EQ(UserPictureResponse::displayName(UserPictureResponse::CreatedOrUpdated),
        QStringLiteral("CreatedOrUpdated"));
    // For a value outside the enum, displayName returns the number as text and logs it, so 9
    // becomes "9".
    EXPECT_EQ(UserPictureResponse::displayName(static_cast<UserPictureResponse::Status>(9)),
        QStringLiteral("9"));
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Unexpected status: 9")), 1);
}

TEST(UserPicturesChecksumResponse, SecondChecksumIsOptional)
{
    // A list that ends after the first checksum is accepted, and the second checksum is then
    // empty.
    const auto one = UserPicturesChecksumResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray::fromHex("ab01")));
    ASSERT_FALSE(one.isNull());
    EXPECT_TRUE(one.allUserPicturesChecksum().isEmpty());
    // Checksums are printed as hex, so the bytes ab 01 appear as "ab01" in the log.
    EXPECT_EQ(
        UserPicturesChecksumResponse(5, QByteArray::fromHex("ab01"), QByteArray::fromHex("ff"))
            .toString(),
        QStringLiteral(
            "UserPicturesChecksumResponse[m_requestId=5, m_error=ResponseError[m_errorCode=0, "
            "m_errorText=], m_byMutualRoomsUserPicturesChecksum=ab01, "
            "m_allUserPicturesChecksum=ff]"));
    // Optional means that the element may be absent, not that it may have another type: an int32
    // in second checksum position makes the response null.
    test_support::LogCapture logs;
    EXPECT_TRUE(UserPicturesChecksumResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray::fromHex("ab")).int32(1))
                    .isNull());
}

// One decode case. When isNull is true, expected stays empty, because a refused response must not
// expose pairs it had already read.
struct ThumbnailCase
{
    // Becomes part of the GoogleTest test name, so it must be unique in the suite and contain no
    // spaces or punctuation.
    const char* name;
    ArgList args;
    bool isNull;
    QMap<qint64, QByteArray> expected;
};

class UserThumbnailsResponseDecode : public ::testing::TestWithParam<ThumbnailCase>
{
};

TEST_P(UserThumbnailsResponseDecode, ReadsCountedPairs)
{
    test_support::LogCapture logs;
    const auto response = UserThumbnailsResponse::fromArgs(GetParam().args);
    EXPECT_EQ(response.isNull(), GetParam().isNull);
    EXPECT_EQ(response.userThumbnails(), GetParam().expected);
    // A refused list logs exactly once; an accepted one logs nothing, even if its count is
    // negative or elements are left over.
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), GetParam().isNull ? 1 : 0);
}

// The second element says how many id and bytes pairs follow. A count of 2 with one pair is
// refused, as is 0x7fffffff with none, while -1 reads no pairs and leaves an empty, non-null
// response. For the repeated id, 7 is first "a" and then "c", so the map ends as 3 to "b" and 7 to
// "c". Elements after the counted pairs are ignored.
INSTANTIATE_TEST_SUITE_P(Cases, UserThumbnailsResponseDecode,
    ::testing::Values(ThumbnailCase { "CountBeyondPairs",
                          ArgsBuilder().int32(5).int32(2).int64(7).bytes("a"), true, {} },
        ThumbnailCase {
            "NegativeCount", ArgsBuilder().int32(5).int32(-1).int64(7).bytes("a"), false, {} },
        ThumbnailCase { "HugeCount", ArgsBuilder().int32(5).int32(0x7fffffff), true, {} },
        ThumbnailCase { "RepeatedIdLastWins",
            ArgsBuilder().int32(5).int32(3).int64(7).bytes("a").int64(3).bytes("b").int64(7).bytes(
                "c"),
            false, { { 3, "b" }, { 7, "c" } } },
        ThumbnailCase {
            "MistypedId", ArgsBuilder().int32(5).int32(1).int32(7).bytes("a"), true, {} },
        ThumbnailCase { "TrailingIgnored",
            ArgsBuilder().int32(5).int32(1).int64(7).bytes("a").int64(8), false, { { 7, "a" } } }),
    [](const ::testing::TestParamInfo<ThumbnailCase>& info) {
        // Without this generator GoogleTest would number the cases, and a failure would not show
        // which input caused it.
        return std::string(info.param.name);
    });

TEST(UserThumbnailsMessages, RequestNormalisesIdsAndLogsCounts)
{
    // The list 5, 1, 5 becomes 1, 5, so the logged size is 2 and not the 3 ids received.
    const auto request
        = UserThumbnailsRequest::fromArgs(ArgsBuilder().int32(5).int64List({ 5, 1, 5 }));
    EXPECT_EQ(request.userIds().list(), QList<qint64>({ 1, 5 }));
    EXPECT_EQ(request.toString(), QStringLiteral("UserThumbnailsRequest[m_userIds.size()=2]"));
    // Inserted as 9 then 2, but QMap iterates in key order, so the encoded pairs run 2, 9 after
    // the count of 2.
    QMap<qint64, QByteArray> map;
    map.insert(9, "x");
    map.insert(2, "y");
    const UserThumbnailsResponse response(5, map);
    EXPECT_EQ(response.toArgs(),
        ArgsBuilder().int32(5).int32(2).int64(2).bytes("y").int64(9).bytes("x").args());
    EXPECT_TRUE(response.toString().endsWith(QStringLiteral("m_userThumbnails.count()=2]")));
}

TEST(SetUserPictureRequest, NeedsFourElementsAndShowsDataSizeOnly)
{
    test_support::LogCapture logs;
    // Three elements are too few: the picture properties must be present, although they may be
    // empty bytes, which read as default properties.
    EXPECT_TRUE(
        SetUserPictureRequest::fromArgs(ArgsBuilder().int32(5).int64(7).bytes("abc")).isNull());
    const auto request = SetUserPictureRequest::fromArgs(
        ArgsBuilder().int32(5).int64(7).bytes("abc").bytes(QByteArray()));
    ASSERT_FALSE(request.isNull());
    // The log shows the size of the picture data, 3 for "abc", and not the bytes themselves.
    EXPECT_EQ(request.toString(),
        QStringLiteral("SetUserPictureRequest[m_userId=7, m_userPictureData.size()=3, "
                       "m_userPictureProperties=")
            + UserPictureProperties().toString() + QStringLiteral("]"));
}

TEST(SetUserIntercomSummaryRequest, NormalisesAndPrintsSets)
{
    // The four lists are, in order, rooms to listen in, talk to, watch and stream to. Each has
    // different content, so a swapped pair would show in the text. An empty list is allowed and
    // prints as {}.
    const auto request = SetUserIntercomSummaryRequest::fromArgs(ArgsBuilder()
                                                                     .int32(5)
                                                                     .int64List({ 9, 2, 9 })
                                                                     .int64List({})
                                                                     .int64List({ 4 })
                                                                     .int64List({ 1 }));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.listenInRoomIds().list(), QList<qint64>({ 2, 9 }));
    EXPECT_EQ(request.toString(),
        QStringLiteral("SetUserIntercomSummaryRequest[requestId()=5, m_listenInRoomIds={2,9}, "
                       "m_talkToRoomIds={}, "
                       "m_watchVideoInRoomIds={4}, m_streamVideoToRoomIds={1}]"));
}

// Appends one summary, a user id and four room lists, to the builder and returns it, so calls can
// be nested. The innermost call's summary comes first. The first list is given as 2, 1 to make the
// sorting visible.
ArgsBuilder summaryElements(ArgsBuilder args, qint64 userId)
{
    return args.int64(userId).int64List({ 2, 1 }).int64List({}).int64List({ 3 }).int64List({});
}

TEST(UserIntercomSummariesResponse, ReadsWholeSummariesToTheEnd)
{
    // No count precedes the summaries; they are read in groups of five elements until the list
    // ends. Users 7 and 3 keep the order in which they arrive and are not sorted by id.
    const auto two = UserIntercomSummariesResponse::fromArgs(
        summaryElements(summaryElements(ArgsBuilder().int32(5), 7), 3));
    ASSERT_FALSE(two.isNull());
    // Must stop the test on a wrong size, because the at() calls below need both indexes to exist.
    ASSERT_EQ(two.userIntercomSummaries().size(), 2);
    EXPECT_EQ(two.userIntercomSummaries().at(0).userId(), 7);
    EXPECT_EQ(two.userIntercomSummaries().at(1).userId(), 3);
    EXPECT_EQ(two.userIntercomSummaries().at(0).roomIdsToReceiveAudioFrom().list(),
        QList<qint64>({ 1, 2 }));

    // A request id with nothing after it is a valid answer with no summaries.
    const auto none = UserIntercomSummariesResponse::fromArgs(ArgsBuilder().int32(5));
    ASSERT_FALSE(none.isNull());
    EXPECT_TRUE(none.userIntercomSummaries().isEmpty());
    EXPECT_EQ(none.toString(),
        QStringLiteral(
            "UserIntercomSummariesResponse[m_requestId=5, m_error=ResponseError[m_errorCode=0, "
            "m_errorText=], m_userIntercomSummaries={}]"));

    // The second summary has an id but only three of its four lists. The whole response is
    // refused, and the complete first summary is not kept. The int64 request id below adds the
    // second log entry.
    test_support::LogCapture logs;
    EXPECT_TRUE(UserIntercomSummariesResponse::fromArgs(summaryElements(ArgsBuilder().int32(5), 7)
                                                            .int64(3)
                                                            .int64List({})
                                                            .int64List({})
                                                            .int64List({}))
                    .isNull());
    EXPECT_TRUE(UserIntercomSummariesResponse::fromArgs(ArgsBuilder().int64(5)).isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 2);
}

// The event carries its summary as five plain elements, not packed into one byte array, so four
// elements are refused.
TEST(UserIntercomSummaryChangedEvent, InlineFiveElements)
{
    test_support::LogCapture logs;
    EXPECT_TRUE(UserIntercomSummaryChangedEvent::fromArgs(
        ArgsBuilder().int64(0).int64List({}).int64List({}).int64List({}))
                    .isNull());
    // User id 0 with four empty lists is accepted, and the summary counts as non-null. A default
    // event writes these same five elements, so it would be read back as a non-null event.
    const auto event = UserIntercomSummaryChangedEvent::fromArgs(
        ArgsBuilder().int64(0).int64List({}).int64List({}).int64List({}).int64List({}));
    ASSERT_FALSE(event.isNull());
    EXPECT_FALSE(event.userIntercomSummary().isNull());
    EXPECT_EQ(UserIntercomSummaryChangedEvent().toArgs(),
        ArgsBuilder().int64(0).int64List({}).int64List({}).int64List({}).int64List({}).args());
}

} // namespace
