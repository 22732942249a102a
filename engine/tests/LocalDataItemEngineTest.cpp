/*
 * Checks how the engine turns a set of text message ids and one read time into stored records of
 * up to 100 ids, and how it lists and deletes those records. The tests act through
 * `LocalDataItemEngine`, then read the records back from the database storage under the cache and
 * compare them with the events that arrived. While an event is live, the fixture copies its item
 * into `m_created` or `m_deleted`, and the tests match these lists with the stored records by
 * position. Clearing the recorder leaves these two lists as they are.
 */
#include "engine/tests/EngineTestStack.h"

#include "engine/src/LocalDataItemCreatedEngineEvent.h"
#include "engine/src/LocalDataItemDeletedEngineEvent.h"
#include "engine/src/LocalDataItemEngine.h"
#include "model/text_messages/src/LocalDataItem.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/LocalDataItemDao.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using engine_test::EngineEventRecorder;
using engine_test::EngineTestStack;

const LocalDataItemDataType kReadTimestamps = LocalDataItemDataType::TextMessagesReadTimestamps;

// Both ends are included: (1, 300) gives 300 ids and (1000, 1000) gives one. A `first` above
// `last` gives an empty set.
FlatSet<qint64> idRange(qint64 first, qint64 last)
{
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id)
        ids.append(id);
    return FlatSet<qint64>(ids);
}

// Writes the expected bytes by hand, without the serialization code, so a change of the stored
// layout makes the comparison fail. A list is one lead byte, a 4-byte little-endian count and 8
// bytes per value: two values take 1 + 4 + 16 = 21 bytes.
QByteArray int64ListElement(const QList<qint64>& values)
{
    QByteArray bytes(1, char(18));
    char count[4];
    qToLittleEndian<qint32>(qint32(values.size()), count);
    bytes.append(count, 4);
    for (const qint64 value : values) {
        char le[8];
        qToLittleEndian<qint64>(value, le);
        bytes.append(le, 8);
    }
    return bytes;
}

class LocalDataItemEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder looks at `onEvent` on each emission, so it can be set after the recorder
        // has connected. The type is compared before each cast because `static_cast` does not
        // check the class.
        m_recorder.onEvent = [this](const EngineEvent& event) {
            if (event.type() == EngineEventType(EngineEventType::LocalDataItemCreated))
                m_created.append(
                    static_cast<const LocalDataItemCreatedEngineEvent&>(event).m_localDataItem);
            if (event.type() == EngineEventType(EngineEventType::LocalDataItemDeleted))
                m_deleted.append(
                    static_cast<const LocalDataItemDeletedEngineEvent&>(event).m_localDataItem);
        };
    }

    LocalDataItemEngine* engine() const { return m_stack.engine()->localDataItemEngine(); }
    // Reads below the cache, so a record that had reached the cache alone would be missing here.
    // The tests rely on -1 meaning no limit and on the records coming in ascending id order.
    QList<LocalDataItem> storedItems() const
    {
        return m_stack.databaseStorage()->localDataItemDao()->selectLocalDataItemsByDataType(
            kReadTimestamps, -1);
    }

    // The order of these members matters: the recorder needs the engine of a finished stack, and
    // on destruction it disconnects before the stack deletes the engine.
    EngineTestStack m_stack;
    EngineEventRecorder m_recorder { m_stack.engine() };
    QList<LocalDataItem> m_created;
    QList<LocalDataItem> m_deleted;
};

// The sizes must add up to `idCount`, as in 100 + 100 + 50 = 250, or the last check of the test
// fails.
struct BatchCase
{
    const char* name;
    qint64 idCount;
    QList<qsizetype> batchSizes;
};

// 100 and 101 lie on the two sides of the cut: a full batch must not leave an empty second record,
// and one more id must start a new one.
const BatchCase kBatches[] = {
    { "One", 1, { 1 } },
    { "Exactly100", 100, { 100 } },
    { "101", 101, { 100, 1 } },
    { "250", 250, { 100, 100, 50 } },
};

class LocalDataItemBatchTest : public LocalDataItemEngineTest,
                               public testing::WithParamInterface<BatchCase>
{
};

TEST_P(LocalDataItemBatchTest, StoresOneRecordPerStartedHundredIdsInIdOrder)
{
    // Ids with gaps, so that a batch is cut by position, not by value.
    QList<qint64> idList;
    // For 250 the ids run from 3 to 750, and the first batch ends at id 300, the second at 600.
    for (qint64 i = 1; i <= GetParam().idCount; ++i)
        idList.append(i * 3);
    const FlatSet<qint64> ids(idList);
    const qint64 readTime = 1700000000123;
    engine()->scheduleSendingTextMessagesReadTimestampsToServer(ids, readTime);

    const QList<LocalDataItem> items = storedItems();
    // These two must stop the test, since the loop uses one index for the records, the expected
    // sizes and the created items.
    ASSERT_EQ(items.size(), GetParam().batchSizes.size());
    ASSERT_EQ(m_created.size(), items.size());
    EXPECT_EQ(m_recorder.count(), items.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const LocalDataItem& item = items.at(i);
        EXPECT_EQ(item.dataType(), kReadTimestamps);
        if (i > 0) {
            EXPECT_GT(item.localDataItemId(), items.at(i - 1).localDataItemId());
        }
        // `next` is the position of the batch's first id: 0, 100 and 200 for the case of 250.
        const QList<qint64> batch = idList.mid(next, GetParam().batchSizes.at(i));
        next += batch.size();
        const QMap<qint64, qint64> readTimestamps = item.dataAsTextMessagesReadTimestamps();
        EXPECT_EQ(readTimestamps.keys(), batch);
        EXPECT_EQ(readTimestamps.values(), QList<qint64>(batch.size(), readTime));
        // The event carries the record as stored, in the same order.
        EXPECT_EQ(m_created.at(i).localDataItemId(), item.localDataItemId());
        EXPECT_EQ(m_created.at(i).data(), item.data());
    }
    EXPECT_EQ(next, idList.size());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LocalDataItemBatchTest, testing::ValuesIn(kBatches), test_support::CaseName());

TEST_F(LocalDataItemEngineTest, RecordBytesAreTwoInt64Lists)
{
    // The ids go in as 9, 4 and are expected as 4, 9. The id list comes first and the list of
    // times second, with one time per id at the same position.
    engine()->scheduleSendingTextMessagesReadTimestampsToServer(FlatSet<qint64> { 9, 4 }, 77);
    const QList<LocalDataItem> items = storedItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().data(), int64ListElement({ 4, 9 }) + int64ListElement({ 77, 77 }));
}

TEST_F(LocalDataItemEngineTest, EmptySetStoresNothing)
{
    // The capture has to start before the call to catch a line logged by it.
    test_support::LogCapture capture;
    engine()->scheduleSendingTextMessagesReadTimestampsToServer(FlatSet<qint64>(), 5);
    EXPECT_TRUE(storedItems().isEmpty());
    EXPECT_EQ(m_recorder.count(), 0);
    EXPECT_TRUE(capture.texts().isEmpty());
}

TEST_F(LocalDataItemEngineTest, ItemsByTypeHonourTheLimitOldestFirst)
{
    // 300 ids make three records and the single id makes a fourth, hence the size of 4 below.
    engine()->scheduleSendingTextMessagesReadTimestampsToServer(idRange(1, 300), 5);
    engine()->scheduleSendingTextMessagesReadTimestampsToServer(idRange(1000, 1000), 6);
    const QList<LocalDataItem> all = engine()->localDataItemsByDataType(kReadTimestamps, -1);
    ASSERT_EQ(all.size(), 4);
    const QList<LocalDataItem> two = engine()->localDataItemsByDataType(kReadTimestamps, 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.at(0).localDataItemId(), all.at(0).localDataItemId());
    EXPECT_EQ(two.at(1).localDataItemId(), all.at(1).localDataItemId());
    // Key 1 belongs to the first call, so this also shows that the limit cuts off the newest
    // records, not the oldest.
    EXPECT_EQ(two.at(0).dataAsTextMessagesReadTimestamps().firstKey(), 1);
    EXPECT_TRUE(
        engine()->localDataItemsByDataType(LocalDataItemDataType::StorageCache, -1).isEmpty());
}

TEST_F(LocalDataItemEngineTest, DeleteAnnouncesTheItemAsItWas)
{
    engine()->scheduleSendingTextMessagesReadTimestampsToServer(idRange(1, 150), 5);
    // Taken before the deletion, as the reference for the event's item: afterwards the record can
    // no longer be read.
    const QList<LocalDataItem> before = storedItems();
    ASSERT_EQ(before.size(), 2);
    // Drops the two creation events, so that the type list below holds just what the deletion
    // emits.
    m_recorder.clear();

    engine()->deleteLocalDataItemByLocalDataItemId(before.first().localDataItemId());
    ASSERT_EQ(m_deleted.size(), 1);
    EXPECT_EQ(m_recorder.types(), (QList { EngineEventType::LocalDataItemDeleted }));
    EXPECT_EQ(m_deleted.first().localDataItemId(), before.first().localDataItemId());
    EXPECT_EQ(m_deleted.first().data(), before.first().data());
    const QList<LocalDataItem> after = storedItems();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().localDataItemId(), before.last().localDataItemId());
}

TEST_F(LocalDataItemEngineTest, DeletingAnUnknownIdIsSilent)
{
    // One record is stored so that a deletion that hit the wrong record would show in the final
    // size.
    engine()->scheduleSendingTextMessagesReadTimestampsToServer(idRange(1, 3), 5);
    m_recorder.clear();
    test_support::LogCapture capture;
    engine()->deleteLocalDataItemByLocalDataItemId(987654);
    EXPECT_EQ(m_recorder.count(), 0);
    EXPECT_TRUE(capture.texts().isEmpty());
    EXPECT_EQ(storedItems().size(), 1);
}

} // namespace
