/*
 * Checks that the server property table holds one row per type: a second insert of the same type
 * replaces the first, and looking up a type without a row gives a null property instead of an
 * error.
 */
#include "model/permissions_options/src/ServerProperty.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/ServerPropertyDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"

#include <gtest/gtest.h>

namespace {

// SQLite keeps the CREATE text as it was written, so comparing it also catches changes in spacing
// or column order. An unknown name gives a null string.
QString schemaText(SQLiteDatabase* database, const QString& name)
{
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = ?"), database);
    select.bind(name);
    return select.nextRow() ? select.nextString() : QString();
}

TEST(ServerPropertyDaoTest, StoresOneRowPerTypeAndReadsItBackTyped)
{
    storage_test::DaoTestDatabase db;
    storage_impl::ServerPropertyDaoImpl dao(db.needs());
    EXPECT_EQ(schemaText(db.database(), QStringLiteral("SERVER_PROPERTY")),
        QStringLiteral("CREATE TABLE SERVER_PROPERTY (TYPE INTEGER PRIMARY KEY, DATA BLOB)"));

    const ServerProperty none = dao.findServerPropertyByServerPropertyType(
        ServerPropertyType(ServerPropertyType::ServerId));
    EXPECT_TRUE(none.isNull());

    dao.insertOrReplaceServerProperty(ServerProperty::fromServerId(QByteArray("first")));
    const ServerProperty second = ServerProperty::fromServerId(QByteArray("second"));
    dao.insertOrReplaceServerProperty(second);
    const ServerProperty read = dao.findServerPropertyByServerPropertyType(
        ServerPropertyType(ServerPropertyType::ServerId));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.type(), second.type());
    EXPECT_EQ(read.data(), second.data());
    // The lookup returns a single property and could hide a leftover row, so the rows are counted
    // too: two inserts, one row.
    SQLiteStatementWrapper count(
        QStringLiteral("SELECT COUNT(*) FROM SERVER_PROPERTY"), db.database());
    ASSERT_TRUE(count.nextRow());
    EXPECT_EQ(count.nextInt64(), 1);
}

} // namespace
