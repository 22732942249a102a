#include "model/text_messages/src/TextMessageReadTimestamps.h"

#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextMessageReadTimestampsTest, InsertKeepsOneEntryPerUserAndTheLastTimeWins)
{
    TextMessageReadTimestamps timestamps;
    timestamps.insert(5, 100);
    timestamps.insert(5, 50);
    EXPECT_EQ(timestamps.countRead(), 1);
    EXPECT_TRUE(timestamps.contains(5));
    EXPECT_EQ(timestamps.toString(), QStringLiteral("TextMessageReadTimestamps[5:50]"));
}

TEST(TextMessageReadTimestampsTest, SerialisesInAscendingUserOrder)
{
    TextMessageReadTimestamps timestamps;
    timestamps.insert(9, 90);
    timestamps.insert(-1, 10);
    timestamps.insert(3, 30);
    EXPECT_EQ(timestamps.userIds(), QList<qint64>({ -1, 3, 9 }));
    const QByteArray bytes = timestamps.toByteArray();
    EXPECT_EQ(bytes.toHex(),
        QByteArray("ffffffffffffffff0a00000000000000"
                   "03000000000000001e00000000000000"
                   "09000000000000005a00000000000000"));
    EXPECT_EQ(TextMessageReadTimestamps::fromByteArray(bytes), timestamps);
}

TEST(TextMessageReadTimestampsTest, EmptyValueIsTheEmptyByteArray)
{
    EXPECT_TRUE(TextMessageReadTimestamps().toByteArray().isEmpty());
    const TextMessageReadTimestamps read = TextMessageReadTimestamps::fromByteArray(QByteArray());
    EXPECT_EQ(read.countRead(), 0);
    EXPECT_EQ(read, TextMessageReadTimestamps());
    EXPECT_EQ(read.toString(), QStringLiteral("TextMessageReadTimestamps[]"));
}

struct ReadCase
{
    const char* name;
    QByteArray bytes;
    QList<qint64> userIds;
    QList<qint64> times;
};

class TextMessageReadTimestampsReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(TextMessageReadTimestampsReadTest, ReadsWholePairsOnly)
{
    const ReadCase c = GetParam();
    const TextMessageReadTimestamps read = TextMessageReadTimestamps::fromByteArray(c.bytes);
    EXPECT_EQ(read.userIds(), c.userIds);
    TextMessageReadTimestamps expected;
    for (int i = 0; i < c.userIds.size(); ++i) {
        expected.insert(c.userIds.at(i), c.times.at(i));
    }
    EXPECT_EQ(read, expected);
}

QByteArray pairBytes(qint64 userId, qint64 time)
{
    QByteArray bytes;
    for (int i = 0; i < 8; ++i) {
        bytes.append(char((quint64(userId) >> (8 * i)) & 0xff));
    }
    for (int i = 0; i < 8; ++i) {
        bytes.append(char((quint64(time) >> (8 * i)) & 0xff));
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Inputs, TextMessageReadTimestampsReadTest,
    ::testing::Values(ReadCase { "eight bytes", QByteArray(8, '\1'), {}, {} },
        ReadCase { "twenty bytes", pairBytes(4, 40) + QByteArray(4, '\7'), { 4 }, { 40 } },
        ReadCase { "repeated user", pairBytes(7, 1) + pairBytes(7, 2), { 7 }, { 2 } },
        ReadCase { "negative values", pairBytes(-5, -6), { -5 }, { -6 } }),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST(TextMessageReadTimestampsTest, RemoveAndClearOfAbsentEntriesChangeNothing)
{
    TextMessageReadTimestamps timestamps;
    timestamps.insert(1, 11);
    timestamps.remove(2);
    EXPECT_EQ(timestamps.countRead(), 1);
    EXPECT_FALSE(timestamps.contains(2));
    timestamps.remove(1);
    EXPECT_EQ(timestamps.countRead(), 0);
    timestamps.clear();
    EXPECT_EQ(timestamps, TextMessageReadTimestamps());
}

TEST(TextMessageReadTimestampsTest, EqualityComparesUsersAndTimes)
{
    TextMessageReadTimestamps a;
    a.insert(3, 10);
    TextMessageReadTimestamps b;
    b.insert(3, 11);
    EXPECT_NE(a, b);
    b.insert(3, 10);
    EXPECT_EQ(a, b);
    b.insert(4, 20);
    EXPECT_NE(a, b);
    a.insert(4, 20);
    EXPECT_EQ(a.toString(), QStringLiteral("TextMessageReadTimestamps[3:10, 4:20]"));
}

} // namespace
