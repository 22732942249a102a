/*
 * Checks how a map of message ids to read times is packed into the bytes of a local data item and
 * read back, and how the item's type enumeration converts from integers. The map travels as two
 * int64 lists in an ArgList, ids first, paired by index. Some tests go through the setter, others
 * build the bytes by hand to get repeated ids or unequal lengths, which a map cannot produce.
 * Unreadable bytes and an empty map both read back as an empty map, so a LogCapture alive during
 * the read tells them apart.
 */
#include "model/text_messages/src/LocalDataItem.h"
#include "serialization/src/FlatSet.h"

#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

// Ids must be appended before times, because the reader takes the lists by position. The lengths
// are not compared here, so a test can pass mismatched lists on purpose.
LocalDataItem readTimestampsItem(const QList<qint64>& ids, const QList<qint64>& times)
{
    ArgList args;
    args.appendInt64List(ids);
    args.appendInt64List(times);
    return LocalDataItem(4, LocalDataItemDataType::TextMessagesReadTimestamps, args.data());
}

TEST(LocalDataItemDataTypeTest, FromIntNamesAndAll)
{
    test_support::LogCapture log;
    EXPECT_EQ(LocalDataItemDataType::fromInt(0), LocalDataItemDataType::Undefined);
    EXPECT_EQ(LocalDataItemDataType::fromInt(2), LocalDataItemDataType::StorageCache);
    EXPECT_TRUE(log.texts().isEmpty());
    EXPECT_EQ(LocalDataItemDataType::fromInt(3), LocalDataItemDataType::Undefined);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 3")), 1);
    // The two-argument form returns false for an unknown number and leaves the target alone.
    // Starting from StorageCache makes that visible, since a call that wrote the Undefined
    // fallback would change it.
    LocalDataItemDataType type = LocalDataItemDataType::StorageCache;
    EXPECT_FALSE(LocalDataItemDataType::fromInt(3, &type));
    EXPECT_EQ(type, LocalDataItemDataType::StorageCache);
    EXPECT_TRUE(LocalDataItemDataType::fromInt(1, &type));
    EXPECT_EQ(type, LocalDataItemDataType::TextMessagesReadTimestamps);

    QStringList names;
    QStringList displayNames;
    for (const LocalDataItemDataType& value : LocalDataItemDataType::all()) {
        names.append(value.name());
        displayNames.append(value.displayName());
    }
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Undefined"), QStringLiteral("TextMessagesReadTimestamps"),
            QStringLiteral("StorageCache") }));
    EXPECT_EQ(displayNames,
        QStringList({ QStringLiteral("Undefined"), QStringLiteral("Text Messages Read Timestamps"),
            QStringLiteral("Storage Cache") }));
    // Comparing addresses proves that both calls return the same object, not equal copies.
    EXPECT_EQ(&LocalDataItemDataType::all(), &LocalDataItemDataType::all());

    log.clear();
    EXPECT_EQ(LocalDataItemDataType(static_cast<LocalDataItemDataType::Value>(9)).displayName(),
        QStringLiteral("9"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value:")), 1);
}

TEST(LocalDataItemTest, NullItem)
{
    const LocalDataItem item;
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(item.localDataItemId(), 0);
    EXPECT_EQ(item.dataType(), LocalDataItemDataType::Undefined);
    EXPECT_TRUE(item.data().isEmpty());
    EXPECT_EQ(
        item.toString(), QStringLiteral("QString LocalDataItem[m_dataType.name()=Undefined]"));
}

TEST(LocalDataItemTest, EmptyMapIsTenBytesAndReadsBackSilently)
{
    // Starting with another type and one byte of data shows that the setter replaces both and
    // keeps the id. The ten bytes are two empty lists of five bytes each.
    LocalDataItem item(3, LocalDataItemDataType::StorageCache, QByteArray("x"));
    item.setDataAsTextMessagesReadTimestamps({});
    EXPECT_EQ(item.dataType(), LocalDataItemDataType::TextMessagesReadTimestamps);
    EXPECT_EQ(item.localDataItemId(), 3);
    EXPECT_FALSE(item.isNull());
    EXPECT_EQ(item.data().toHex(), QByteArray("12000000001200000000"));
    test_support::LogCapture log;
    EXPECT_TRUE(item.dataAsTextMessagesReadTimestamps().isEmpty());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(LocalDataItemTest, TwoEntriesAre42BytesIdsFirst)
{
    LocalDataItem item;
    // QMap iterates in key order, so 7 is written before 9 although 9 is listed first. Each list
    // takes 5 + 2 * 8 = 21 bytes, 42 together. The item stays null after the call, so isNull does
    // not depend on type or data.
    const QMap<qint64, qint64> map { { 9, 900 }, { 7, 700 } };
    item.setDataAsTextMessagesReadTimestamps(map);
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(item.data().toHex(),
        QByteArray("1202000000"
                   "0700000000000000"
                   "0900000000000000"
                   "1202000000"
                   "bc02000000000000"
                   "8403000000000000"));
    EXPECT_EQ(item.data().size(), 42);
    EXPECT_EQ(item.dataAsTextMessagesReadTimestamps(), map);
}

TEST(LocalDataItemTest, RepeatedIdKeepsTheTimeAtTheLowestIndex)
{
    EXPECT_EQ(readTimestampsItem({ 5, 5 }, { 100, 200 }).dataAsTextMessagesReadTimestamps(),
        (QMap<qint64, qint64> { { 5, 100 } }));
    // Id 9 stands at index 0 and 2; time 1 from index 0 stays and 3 is dropped. Plain QMap inserts
    // in list order would keep the last time instead.
    EXPECT_EQ(readTimestampsItem({ 9, 2, 9 }, { 1, 2, 3 }).dataAsTextMessagesReadTimestamps(),
        (QMap<qint64, qint64> { { 2, 2 }, { 9, 1 } }));
}

struct BadDataCase
{
    const char* name;
    LocalDataItem item;
    // Only the start of the message is compared, so the details that follow it may change freely.
    const char* log;
};

class LocalDataItemBadDataTest : public ::testing::TestWithParam<BadDataCase>
{
};

TEST_P(LocalDataItemBadDataTest, LogsOnceAndGivesAnEmptyMap)
{
    const BadDataCase& c = GetParam();
    test_support::LogCapture log;
    EXPECT_TRUE(c.item.dataAsTextMessagesReadTimestamps().isEmpty());
    // Must be an ASSERT, because the next check reads element 0 and an empty list has none.
    ASSERT_EQ(log.texts(QtCriticalMsg).size(), 1);
    EXPECT_TRUE(log.texts(QtCriticalMsg).at(0).startsWith(QString::fromUtf8(c.log)))
        << log.texts(QtCriticalMsg).at(0).toStdString();
}

LocalDataItem onlyIds()
{
    ArgList args;
    args.appendInt64List(QList<qint64> { 1 });
    return LocalDataItem(1, LocalDataItemDataType::TextMessagesReadTimestamps, args.data());
}

// The storage_cache item has empty bytes as well, yet its single log names the type, so the type
// check ends the read before the bytes are parsed. The other three items have the right type and
// fail on their content.
INSTANTIATE_TEST_SUITE_P(Items, LocalDataItemBadDataTest,
    ::testing::Values(BadDataCase { "storage_cache",
                          LocalDataItem(1, LocalDataItemDataType::StorageCache, QByteArray()),
                          "Wrong data type: \"StorageCache\"" },
        BadDataCase {
            "lists_of_different_length", readTimestampsItem({ 1, 2, 3 }, { 1, 2 }), "Wrong args:" },
        BadDataCase { "not_an_arg_list",
            LocalDataItem(1, LocalDataItemDataType::TextMessagesReadTimestamps,
                QByteArray::fromHex("ffffff")),
            "Wrong args:" },
        BadDataCase { "second_list_missing", onlyIds(), "Wrong args:" }),
    [](const ::testing::TestParamInfo<BadDataCase>& info) { return std::string(info.param.name); });

TEST(LocalDataItemTest, LogForms)
{
    EXPECT_EQ(LocalDataItem(1, LocalDataItemDataType::StorageCache, QByteArray("abc")).toString(),
        QStringLiteral("QString LocalDataItem[m_dataType.name()=StorageCache]"));
    EXPECT_EQ(readTimestampsItem({ 7, 9 }, { 70, 90 }).toString(),
        QStringLiteral("QString LocalDataItem[m_dataType.name()=TextMessagesReadTimestamps, "
                       "textMessageIds={7,9}, readTimestamps={70,90}]"));
    test_support::LogCapture log;
    // One id without a time makes the pair of lists unusable, so both print as empty and the id 7
    // does not appear.
    EXPECT_EQ(readTimestampsItem({ 7 }, {}).toString(),
        QStringLiteral("QString LocalDataItem[m_dataType.name()=TextMessagesReadTimestamps, "
                       "textMessageIds={}, readTimestamps={}]"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1);
}

} // namespace
