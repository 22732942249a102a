#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/impl/DiscussionChartSerializer.h"

#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using model_impl::DiscussionChartSerializer;

namespace {

TextMessage chartMessage(qint64 id, qint64 parentId, qint64 createdUtcMillis, qint64 roomId = 5)
{
    return TextMessage(id, 1, roomId, parentId, TextMessageType::Regular, TextMarkupType::TextPlain,
        QString(), TextMessageProperties(), createdUtcMillis, createdUtcMillis);
}

// Room 5: top-level messages 1 and 2, comments 3 and 4 under message 1.
DiscussionChart exampleChart()
{
    DiscussionChart chart(5, {}, {}, {});
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(1, 0, 100));
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(2, 0, 200));
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(3, 1, 300));
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(4, 1, 400));
    return chart;
}

void expectSameChart(const DiscussionChart& a, const DiscussionChart& b)
{
    EXPECT_EQ(a.isNull(), b.isNull());
    EXPECT_EQ(a.roomId(), b.roomId());
    EXPECT_EQ(a.topLevelTextMessageIds(), b.topLevelTextMessageIds());
    EXPECT_EQ(a.topLevelToChildrenMap(), b.topLevelToChildrenMap());
    EXPECT_EQ(a.textMessageIdToCreatedUtcMillisMap(), b.textMessageIdToCreatedUtcMillisMap());
}

TEST(DiscussionChartTest, TextForms)
{
    EXPECT_EQ(exampleChart().toString(),
        QStringLiteral("DiscussionChart[m_roomId=5, m_topLevelTextMessageIds={1,2}, 1={3,4}]"));
    EXPECT_EQ(DiscussionChart().toString(),
        QStringLiteral("DiscussionChart[m_roomId=0, m_topLevelTextMessageIds={}]"));
}

TEST(DiscussionChartTest, ChartWithoutMessagesIs24Bytes)
{
    const DiscussionChart chart(9, {}, {}, {});
    const QByteArray bytes = chart.toByteArray();
    EXPECT_EQ(bytes.toHex(),
        QByteArray("080900000000000000"
                   "1200000000"
                   "1800000000"
                   "1800000000"));
    EXPECT_EQ(bytes.size(), 24);
    const DiscussionChart read = DiscussionChart::fromByteArray(bytes);
    EXPECT_FALSE(read.isNull());
    expectSameChart(read, chart);
}

TEST(DiscussionChartTest, NullChartIsTheEmptyByteArray)
{
    test_support::LogCapture log;
    EXPECT_TRUE(DiscussionChart().toByteArray().isEmpty());
    EXPECT_TRUE(DiscussionChart::fromByteArray(QByteArray()).isNull());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(DiscussionChartTest, RoundTripsAndNormalisesTopLevelIds)
{
    const DiscussionChart chart = exampleChart();
    expectSameChart(DiscussionChart::fromByteArray(chart.toByteArray()), chart);

    ArgList args;
    args.appendInt64(5);
    args.appendInt64List(QList<qint64> { 3, 1, 3 });
    args.appendByteArray(QByteArray());
    args.appendByteArray(QByteArray());
    args.appendInt64(99); // elements after the fourth are ignored
    const DiscussionChart read = DiscussionChart::fromByteArray(args.data());
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.topLevelTextMessageIds(), FlatSet<qint64>({ 1, 3 }));
}

TEST(DiscussionChartTest, MapByteForms)
{
    QMap<qint64, FlatSet<qint64>> children { { 1, FlatSet<qint64>({ 3 }) } };
    ArgList expectedChildren;
    expectedChildren.appendInt64(1);
    expectedChildren.appendInt64List(QList<qint64> { 3 });
    EXPECT_EQ(DiscussionChartSerializer::toByteArray(children), expectedChildren.data());
    QMap<qint64, qint64> created { { 1, 100 }, { 3, 300 } };
    ArgList expectedCreated;
    expectedCreated.appendInt64(1);
    expectedCreated.appendInt64(100);
    expectedCreated.appendInt64(3);
    expectedCreated.appendInt64(300);
    EXPECT_EQ(DiscussionChartSerializer::toByteArray(created), expectedCreated.data());
    EXPECT_TRUE(DiscussionChartSerializer::toByteArray(QMap<qint64, qint64>()).isEmpty());

    QMap<qint64, qint64> readCreated { { 7, 7 } };
    EXPECT_TRUE(DiscussionChartSerializer::fromByteArray(QByteArray(), &readCreated));
    EXPECT_TRUE(readCreated.isEmpty());
}

TEST(DiscussionChartTest, EmptyCommentListUnderAKeyIsKept)
{
    ArgList childrenArgs;
    childrenArgs.appendInt64(1);
    childrenArgs.appendInt64List(QList<qint64>());
    ArgList args;
    args.appendInt64(5);
    args.appendInt64List(QList<qint64> { 1 });
    args.appendByteArray(childrenArgs.data());
    args.appendByteArray(QByteArray());
    const DiscussionChart read = DiscussionChart::fromByteArray(args.data());
    EXPECT_TRUE(read.hasChildren(1));
    EXPECT_TRUE(read.childrenTextMessageIds(1).isEmpty());
}

struct BadBytesCase
{
    const char* name;
    QByteArray bytes;
    const char* error;
};

class DiscussionChartBadBytesTest : public ::testing::TestWithParam<BadBytesCase>
{
};

TEST_P(DiscussionChartBadBytesTest, GivesTheNullChartAndLogsTheFailingReader)
{
    const BadBytesCase c = GetParam();
    test_support::LogCapture log;
    EXPECT_TRUE(DiscussionChart::fromByteArray(c.bytes).isNull());
    ASSERT_EQ(log.texts(QtCriticalMsg).size(), 1);
    EXPECT_EQ(log.texts(QtCriticalMsg).at(0), QString::fromUtf8(c.error));
}

QByteArray chartBytes(const QByteArray& children, const QByteArray& created, bool withRoomId = true)
{
    ArgList args;
    if (withRoomId) {
        args.appendInt64(5);
    }
    args.appendInt64List(QList<qint64> { 1 });
    args.appendByteArray(children);
    args.appendByteArray(created);
    return args.data();
}

QByteArray createdMapWithoutValue()
{
    ArgList args;
    args.appendInt64(1);
    return args.data();
}

INSTANTIATE_TEST_SUITE_P(Inputs, DiscussionChartBadBytesTest,
    ::testing::Values(BadBytesCase { "comment_map_not_arg_list",
                          chartBytes(QByteArray::fromHex("ffffff"), QByteArray()),
                          "Cannot create ArgList from QByteArray" },
        BadBytesCase { "created_map_missing_value",
            chartBytes(QByteArray(), createdMapWithoutValue()), "Cannot read qint64 by index 1" },
        BadBytesCase { "outer_not_arg_list", QByteArray::fromHex("ffffff"),
            "Cannot create ArgList from QByteArray" },
        BadBytesCase { "outer_missing_room_id", chartBytes(QByteArray(), QByteArray(), false),
            "Cannot read qint64 by index 0" }),
    [](const ::testing::TestParamInfo<BadBytesCase>& info) {
        return std::string(info.param.name);
    });

TEST(DiscussionChartTest, FailedMapReadLeavesTheOutputUnchanged)
{
    QMap<qint64, FlatSet<qint64>> children { { 8, FlatSet<qint64>({ 9 }) } };
    test_support::LogCapture log;
    EXPECT_FALSE(DiscussionChartSerializer::fromByteArray(createdMapWithoutValue(), &children));
    EXPECT_EQ(children.size(), 1);
    EXPECT_EQ(children.value(8), FlatSet<qint64>({ 9 }));
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1);
}

TEST(DiscussionChartTest, InsertingACommentOfAnUnknownParent)
{
    DiscussionChart chart(5, {}, {}, {});
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(8, 6, 800));
    EXPECT_EQ(chart.topLevelTextMessageIds(), FlatSet<qint64>({ 6 }));
    EXPECT_EQ(chart.childrenTextMessageIds(6), FlatSet<qint64>({ 8 }));
    EXPECT_EQ(chart.textMessageIdToCreatedUtcMillisMap(), (QMap<qint64, qint64> { { 8, 800 } }));
}

TEST(DiscussionChartTest, InsertingTwiceIsLikeOnce)
{
    DiscussionChart once = exampleChart();
    DiscussionChart twice = exampleChart();
    twice.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(3, 1, 300));
    twice.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(2, 0, 200));
    expectSameChart(once, twice);
    EXPECT_EQ(once.allTextMessageIdsSortedInTreeOrder(), QList<qint64>({ 1, 3, 4, 2 }));
}

TEST(DiscussionChartTest, DeletingComments)
{
    DiscussionChart chart = exampleChart();
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(3, 1, 300));
    EXPECT_TRUE(chart.hasChildren(1));
    EXPECT_EQ(chart.childrenTextMessageIds(1), FlatSet<qint64>({ 4 }));
    EXPECT_FALSE(chart.textMessageIdToCreatedUtcMillisMap().contains(3));
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(4, 1, 400));
    EXPECT_FALSE(chart.hasChildren(1));
    EXPECT_TRUE(chart.childrenTextMessageIds(1).isEmpty());
    EXPECT_EQ(chart.topLevelTextMessageIds(), FlatSet<qint64>({ 1, 2 }));
}

TEST(DiscussionChartTest, DeletingATopLevelMessageKeepsItsCommentEntry)
{
    DiscussionChart chart = exampleChart();
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(1, 0, 100));
    EXPECT_EQ(chart.topLevelTextMessageIds(), FlatSet<qint64>({ 2 }));
    EXPECT_FALSE(chart.textMessageIdToCreatedUtcMillisMap().contains(1));
    EXPECT_TRUE(chart.hasChildren(1));
    EXPECT_EQ(chart.allTextMessageIdsSortedInTreeOrder(), QList<qint64>({ 2 }));
}

TEST(DiscussionChartTest, ModifiersRefuseANullChartAndAnotherRoom)
{
    test_support::LogCapture log;
    DiscussionChart chart = exampleChart();
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(20, 0, 1, 6));
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(1, 0, 100, 6));
    expectSameChart(chart, exampleChart());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong roomId")), 2);

    DiscussionChart null;
    null.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(1, 0, 1, 0));
    null.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(1, 0, 1, 0));
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.topLevelTextMessageIds().isEmpty());
    EXPECT_EQ(log.criticalCount(QStringLiteral(
                  "The modifier method cannot be called on a null DiscussionChart.")),
        2);
}

} // namespace
