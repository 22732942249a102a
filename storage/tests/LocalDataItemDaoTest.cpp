/*
 * Tests the table of local data items: its schema, its queries by id and type, its immediate
 * commits and the special life of StorageCache items. Such items are a snapshot that is valid only
 * while the other tables stay unchanged. The DAO enforces this with triggers in the database
 * itself, so even raw SQL on another table discards the snapshot. The tests therefore change
 * tables behind the DAO's back and count the triggers in the schema. Deleting the items by type
 * also takes the triggers away.
 */
#include "model/text_messages/src/LocalDataItem.h"
#include "model/users_rooms/src/EntityType.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"
#include "storage/src/impl/LocalDataItemDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using DataType = LocalDataItemDataType;

class LocalDataItemDaoTest : public ::testing::Test
{
protected:
    LocalDataItemDaoTest()
        : m_dao(m_db.needs())
    {
        // Stands in for another table of the storage. It is created after the DAO but before any
        // StorageCache item is stored, and still gets its triggers.
        m_db.database()->exec(QStringLiteral("CREATE TABLE USER (USER_ID INTEGER PRIMARY KEY)"));
    }

    // Keeps the order in which the DAO returns the items, so the comparisons in the tests check
    // that order too. The default of -1 means no limit.
    QList<qint64> idsOfType(DataType type, int limit = -1)
    {
        QList<qint64> ids;
        for (const LocalDataItem& item : m_dao.selectLocalDataItemsByDataType(type, limit)) {
            ids.append(item.localDataItemId());
        }
        return ids;
    }

    // The -1 for a missing row cannot be confused with a count.
    qint64 scalar(const QString& sql)
    {
        SQLiteStatementWrapper select(sql, m_db.database());
        return select.nextRow() ? select.nextInt64() : -1;
    }

    void store(qint64 id, DataType type, const QByteArray& data = QByteArray("d"))
    {
        m_dao.insertOrReplaceLocalDataItem(LocalDataItem(id, type, data));
    }

    // Counts by name pattern, which fits names such as ON_USER_ROW_INSERT. In LIKE an underscore
    // matches any single character.
    qint64 triggerCount()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' "
                                     "AND name LIKE 'ON_%_ROW_%'"));
    }

    storage_test::DaoTestDatabase m_db;
    storage_impl::LocalDataItemDaoImpl m_dao;
};

TEST_F(LocalDataItemDaoTest, SchemaAndIndexTextsAreExact)
{
    // Sorting by name fixes the order of the two expected rows, with the index before the table.
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = 'LOCAL_DATA_ITEM' "
                       "ORDER BY name"),
        m_db.database());
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("IDX_LOCAL_DATA_ITEM_DATA_TYPE"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE INDEX IDX_LOCAL_DATA_ITEM_DATA_TYPE ON LOCAL_DATA_ITEM(DATA_TYPE)"));
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("LOCAL_DATA_ITEM"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE TABLE LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID INTEGER PRIMARY KEY, "
                       "DATA_TYPE INTEGER NOT NULL, DATA BLOB)"));
    EXPECT_FALSE(select.nextRow());
    // A second construction on the same file changes nothing.
    storage_impl::LocalDataItemDaoImpl again(m_db.needs());
    // The four entries are the item table, its index, USER and ID_COUNTER.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema")), 4);
}

TEST_F(LocalDataItemDaoTest, FindsSelectsWithLimitsAndDeletes)
{
    EXPECT_EQ(m_dao.nextLocalDataItemId(), 1);
    EXPECT_EQ(m_dao.nextLocalDataItemId(), 2);
    // Stored as 3, 1, 2 to show that the selection comes back by ascending id and not in order of
    // insertion. Item 2 has another type and must stay out of it.
    store(3, DataType::TextMessagesReadTimestamps, QByteArray("c"));
    store(1, DataType::TextMessagesReadTimestamps, QByteArray("a"));
    store(2, DataType::Undefined);
    EXPECT_EQ(idsOfType(DataType::TextMessagesReadTimestamps), (QList<qint64> { 1, 3 }));
    EXPECT_EQ(idsOfType(DataType::TextMessagesReadTimestamps, 1), (QList<qint64> { 1 }));
    // A limit of 0 gives nothing, while any negative limit, as with -5 below, gives everything.
    EXPECT_EQ(idsOfType(DataType::TextMessagesReadTimestamps, 0), (QList<qint64> {}));
    EXPECT_EQ(idsOfType(DataType::TextMessagesReadTimestamps, -5), (QList<qint64> { 1, 3 }));

    const LocalDataItem found = m_dao.findLocalDataItemByLocalDataItemId(3);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.dataType(), DataType::TextMessagesReadTimestamps);
    EXPECT_EQ(found.data(), QByteArray("c"));
    EXPECT_TRUE(m_dao.findLocalDataItemByLocalDataItemId(99).isNull());

    m_dao.deleteLocalDataItemByLocalDataItemId(3);
    EXPECT_TRUE(m_dao.findLocalDataItemByLocalDataItemId(3).isNull());
    m_dao.deleteLocalDataItemsByDataType(DataType::TextMessagesReadTimestamps);
    EXPECT_EQ(idsOfType(DataType::TextMessagesReadTimestamps), (QList<qint64> {}));
    // Deleting by type must leave the item of the other type alone.
    EXPECT_EQ(idsOfType(DataType::Undefined), (QList<qint64> { 2 }));
}

TEST_F(LocalDataItemDaoTest, UnknownStoredTypeReadsAsUndefined)
{
    // 9 is no known type. DATA is left out and so is NULL, yet the item must still read as an
    // existing one.
    m_db.database()->exec(QStringLiteral(
        "INSERT INTO LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID, DATA_TYPE) VALUES (7, 9)"));
    test_support::LogCapture log;
    const LocalDataItem item = m_dao.findLocalDataItemByLocalDataItemId(7);
    EXPECT_FALSE(item.isNull());
    EXPECT_EQ(item.dataType(), DataType::Undefined);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 1);
}

TEST_F(LocalDataItemDaoTest, EveryStoreIsCommittedAtOnce)
{
    store(1, DataType::TextMessagesReadTimestamps);
    // A second connection sees only committed data. Neither commit() nor the event loop has run
    // since the store, so the DAO must have committed by itself.
    SQLiteDatabase other(m_db.filePath());
    SQLiteStatementWrapper count(QStringLiteral("SELECT COUNT(*) FROM LOCAL_DATA_ITEM"), &other);
    ASSERT_TRUE(count.nextRow());
    EXPECT_EQ(count.nextInt64(), 1);
    // Ordinary items set up no triggers; only StorageCache items need them.
    EXPECT_EQ(triggerCount(), 0);
}

TEST_F(LocalDataItemDaoTest, SnapshotItemsVanishOnAnyOtherChangeUntilDeletedByType)
{
    // Two snapshot items in a row: the second must not add triggers again, as the count of 6 below
    // confirms.
    store(1, DataType::StorageCache);
    store(2, DataType::StorageCache);
    store(3, DataType::TextMessagesReadTimestamps);
    store(4, DataType::Undefined);
    // ID_COUNTER and USER, three operations each.
    EXPECT_EQ(triggerCount(), 6);
    // The exact text matters because it limits the deletion to type 2, the number of StorageCache.
    // Without that condition a new user would wipe the other local items too.
    SQLiteStatementWrapper trigger(
        QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'ON_USER_ROW_INSERT'"),
        m_db.database());
    ASSERT_TRUE(trigger.nextRow());
    EXPECT_EQ(trigger.nextString(),
        QStringLiteral("CREATE TRIGGER ON_USER_ROW_INSERT AFTER INSERT ON USER BEGIN DELETE FROM "
                       "LOCAL_DATA_ITEM WHERE DATA_TYPE = 2;END"));
    // Items 3 and 4 were stored after the snapshot and did not discard it: writes to
    // LOCAL_DATA_ITEM itself do not count as a change.
    EXPECT_EQ(idsOfType(DataType::StorageCache), (QList<qint64> { 1, 2 }));

    // Fires the insert trigger without any DAO involved; items 3 and 4 survive it.
    m_db.database()->exec(QStringLiteral("INSERT INTO USER (USER_ID) VALUES (1)"));
    EXPECT_EQ(idsOfType(DataType::StorageCache), (QList<qint64> {}));
    EXPECT_EQ(idsOfType(DataType::TextMessagesReadTimestamps), (QList<qint64> { 3 }));
    EXPECT_EQ(idsOfType(DataType::Undefined), (QList<qint64> { 4 }));

    // Even an id allocation discards the snapshot.
    store(5, DataType::StorageCache);
    // Goes through the id counter, whose write to ID_COUNTER fires that table's trigger.
    m_db.needs()->idCounter()->nextEntityId(EntityType(EntityType::User));
    EXPECT_EQ(idsOfType(DataType::StorageCache), (QList<qint64> {}));

    store(6, DataType::StorageCache);
    // Ends the snapshot's life in an orderly way: the items go and the triggers with them, so
    // later writes no longer carry their cost.
    m_dao.deleteLocalDataItemsByDataType(DataType::StorageCache);
    EXPECT_EQ(triggerCount(), 0);
    store(7, DataType::TextMessagesReadTimestamps);
    m_db.database()->exec(QStringLiteral("INSERT INTO USER (USER_ID) VALUES (2)"));
    // With the triggers gone, the insert into USER has no side effect, and items 3 and 7 are both
    // still there.
    EXPECT_EQ(idsOfType(DataType::TextMessagesReadTimestamps), (QList<qint64> { 3, 7 }));
}

} // namespace
