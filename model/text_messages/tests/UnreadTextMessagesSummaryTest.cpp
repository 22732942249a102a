#include "model/text_messages/src/UnreadTextMessagesSummary.h"

#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

UnreadTextMessagesSummary exampleSummary()
{
    return UnreadTextMessagesSummary(
        7, { { 3, FlatSet<qint64>({ 100, 101 }) }, { 5, FlatSet<qint64>() } });
}

TEST(UnreadTextMessagesSummaryTest, WorkedExampleBytesAndText)
{
    const UnreadTextMessagesSummary summary = exampleSummary();
    const QByteArray bytes = summary.toByteArray();
    EXPECT_EQ(bytes.toHex(),
        QByteArray("0807000000000000000803000000000000001202000000640000000000000065000000000000"
                   "000805000000000000001200000000"));
    EXPECT_EQ(UnreadTextMessagesSummary::fromByteArray(bytes), summary);
    EXPECT_EQ(summary.toString(),
        QStringLiteral(
            "UnreadTextMessagesSummary[m_userId=7, {roomId=3, textMessageIds=[100,101]}, "
            "{roomId=5, textMessageIds=[]}]"));
    EXPECT_EQ(
        UnreadTextMessagesSummary().toString(), QStringLiteral("UnreadTextMessagesSummary[Null]"));
}

TEST(UnreadTextMessagesSummaryTest, NullSummaryIsTheEmptyByteArray)
{
    test_support::LogCapture log;
    EXPECT_TRUE(UnreadTextMessagesSummary().toByteArray().isEmpty());
    const UnreadTextMessagesSummary read = UnreadTextMessagesSummary::fromByteArray(QByteArray());
    EXPECT_TRUE(read.isNull());
    EXPECT_EQ(read, UnreadTextMessagesSummary());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(UnreadTextMessagesSummaryTest, SummaryWithoutRoomsIsNotNull)
{
    const UnreadTextMessagesSummary summary(7, {});
    EXPECT_EQ(summary.toByteArray().toHex(), QByteArray("080700000000000000"));
    const UnreadTextMessagesSummary read
        = UnreadTextMessagesSummary::fromByteArray(summary.toByteArray());
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.userId(), 7);
    EXPECT_EQ(read.unreadTextMessagesTotalCount(), 0);
    EXPECT_NE(read, UnreadTextMessagesSummary());
}

TEST(UnreadTextMessagesSummaryTest, ReadingNormalisesIdsAndTheLastPairOfARoomWins)
{
    ArgList args;
    args.appendInt64(7);
    args.appendInt64(1);
    args.appendInt64List(QList<qint64> { 5, 3, 5 });
    args.appendInt64(2);
    args.appendInt64List(QList<qint64> { 8 });
    args.appendInt64(2);
    args.appendInt64List(QList<qint64> { 9, 10 });
    const UnreadTextMessagesSummary read = UnreadTextMessagesSummary::fromByteArray(args.data());
    EXPECT_EQ(read.unreadTextMessageIdsByRoomId(1), FlatSet<qint64>({ 3, 5 }));
    EXPECT_EQ(read.unreadTextMessagesByRoomCount(1), 2);
    EXPECT_EQ(read.unreadTextMessageIdsByRoomId(2), FlatSet<qint64>({ 9, 10 }));
}

struct BadBytesCase
{
    const char* name;
    QByteArray bytes;
    const char* error;
};

class UnreadTextMessagesSummaryBadBytesTest : public ::testing::TestWithParam<BadBytesCase>
{
};

TEST_P(UnreadTextMessagesSummaryBadBytesTest, GivesTheNullSummaryAndLogsOnce)
{
    const BadBytesCase c = GetParam();
    test_support::LogCapture log;
    EXPECT_TRUE(UnreadTextMessagesSummary::fromByteArray(c.bytes).isNull());
    ASSERT_EQ(log.texts(QtCriticalMsg).size(), 1);
    EXPECT_EQ(log.texts(QtCriticalMsg).at(0), QString::fromUtf8(c.error));
}

QByteArray argsOf(std::initializer_list<qint64> int64s, bool trailingInt32 = false)
{
    ArgList args;
    for (const qint64 v : int64s) {
        args.appendInt64(v);
    }
    if (trailingInt32) {
        args.appendInt32(1);
    }
    return args.data();
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadTextMessagesSummaryBadBytesTest,
    ::testing::Values(BadBytesCase { "room_without_list", argsOf({ 7, 3 }),
                          "Cannot read QList<qint64> by index 2" },
        BadBytesCase { "not_an_arg_list", QByteArray::fromHex("ffffff"),
            "Cannot create ArgList from QByteArray" },
        BadBytesCase { "first_not_int64", argsOf({}, true), "Cannot read qint64 by index 0" },
        BadBytesCase {
            "element_of_another_type", argsOf({ 7 }, true), "Cannot read qint64 by index 1" }),
    [](const ::testing::TestParamInfo<BadBytesCase>& info) {
        return std::string(info.param.name);
    });

TEST(UnreadTextMessagesSummaryTest, Counts)
{
    const UnreadTextMessagesSummary summary(
        1, { { 1, FlatSet<qint64>({ 10, 11 }) }, { 2, FlatSet<qint64>({ 11, 12 }) } });
    EXPECT_EQ(summary.unreadTextMessagesTotalCount(), 4);
    EXPECT_EQ(summary.unreadTextMessageIdsInAllRooms(), FlatSet<qint64>({ 10, 11, 12 }));
    EXPECT_EQ(summary.unreadTextMessagesByRoomCount(3), 0);
    EXPECT_TRUE(summary.unreadTextMessageIdsByRoomId(3).isEmpty());
}

TEST(UnreadTextMessagesSummaryTest, Equality)
{
    const QMap<qint64, FlatSet<qint64>> rooms { { 1, FlatSet<qint64>({ 10 }) } };
    EXPECT_EQ(UnreadTextMessagesSummary(1, rooms), UnreadTextMessagesSummary(1, rooms));
    EXPECT_NE(UnreadTextMessagesSummary(1, rooms), UnreadTextMessagesSummary(2, rooms));
    EXPECT_NE(UnreadTextMessagesSummary(0, {}), UnreadTextMessagesSummary());
    EXPECT_NE(UnreadTextMessagesSummary(1, rooms),
        UnreadTextMessagesSummary(1, { { 1, FlatSet<qint64>({ 11 }) } }));
}

} // namespace
