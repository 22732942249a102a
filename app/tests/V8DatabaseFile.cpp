/*
 * Gives tests a SQLite connection of their own through Qt SQL, and the table statements for files
 * in the old format. The constructor registers and opens a connection under a random name; exec
 * and rows look it up by that name, and the destructor closes and unregisters it. quotedRows
 * builds a SELECT for rows to run. Errors become gtest failures rather than return values, so a
 * caller runs on after one.
 */
#include "app/tests/V8DatabaseFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

namespace app_test {

// Qt keeps connections in one registry keyed by name, so a fresh UUID lets several objects be open
// at once, even on the same file.
SqlFile::SqlFile(const QString& filePath)
    : m_connectionName(QUuid::createUuid().toString())
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    database.setDatabaseName(filePath);
    // EXPECT, because a gtest ASSERT returns from the function and does not compile in a
    // constructor.
    EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
}

SqlFile::~SqlFile()
{
    // The false keeps the lookup from reopening the connection. The temporary handle dies with the
    // statement, so removeDatabase finds none in use.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void SqlFile::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (int i = 0; i < values.size(); ++i) {
        // Positions count from 0. The QVariant's type decides the stored type: QByteArray gives a
        // BLOB, QString gives TEXT, an empty QVariant gives NULL.
        query.bindValue(i, values.at(i));
    }
    ASSERT_TRUE(query.exec()) << sql.toStdString() << ": "
                              << query.lastError().text().toStdString();
}

// Columns A and B of T ordered by A give "SELECT quote(A), quote(B) FROM T ORDER BY A". Sorting
// uses the raw column, so 10 comes after 9.
QList<QStringList> SqlFile::quotedRows(
    const QString& table, const QStringList& columns, const QString& orderBy) const
{
    QStringList quoted;
    for (const QString& column : columns) {
        quoted.append(QStringLiteral("quote(%1)").arg(column));
    }
    return rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(quoted.join(QStringLiteral(", ")), table, orderBy));
}

// toString() makes NULL and empty text look alike; use quotedRows where that matters. A failed
// query yields an empty list besides the recorded failure.
QList<QStringList> SqlFile::rows(const QString& sql) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    QList<QStringList> result;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i) {
            row.append(query.value(i).toString());
        }
        result.append(row);
    }
    return result;
}

const QStringList& v8Schema()
{
    // Tests insert without naming columns, so the column order here is part of what they rely on.
    static const QStringList schema = {
        QStringLiteral("CREATE TABLE ID_COUNTER (ENTITY_TYPE INTEGER PRIMARY KEY, NEXT_ENTITY_ID "
                       "INTEGER)"),
        QStringLiteral(
            "CREATE TABLE ROOM (ROOM_ID INTEGER PRIMARY KEY, ROOM_TYPE INTEGER NOT NULL, "
            "ROOM_NAME TEXT, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"),
        QStringLiteral(
            "CREATE TABLE USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT NOT NULL, "
            "PASSWORD_HASH TEXT NOT NULL, ACCOUNT_STATUS INTEGER NOT NULL, USER_ROLES "
            "INTEGER NOT NULL, PROFILE_FIELDS BLOB, LAST_MODIFIED_UTC_MILLIS INTEGER NOT "
            "NULL)"),
        QStringLiteral("CREATE TABLE USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID "
                       "INTEGER NOT NULL, STATE INTEGER, PRIMARY KEY (USER_ID, ROOM_ID))"),
        QStringLiteral("CREATE TABLE USER_PICTURE (USER_ID INTEGER PRIMARY KEY, USER_PICTURE_DATA "
                       "BLOB, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"),
        QStringLiteral(
            "CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID "
            "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER, "
            "CONTENT_TYPE INTEGER, CONTENT BLOB, PRIORITY INTEGER, METADATA BLOB, "
            "CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT "
            "NULL)"),
        QStringLiteral(
            "CREATE TABLE ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, TEXT_MESSAGE_ID "
            "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, ATTACHMENT_STATE INTEGER NOT "
            "NULL, FILE_NAME TEXT, FILE_SIZE INTEGER NOT NULL, FILE_CHECKSUM BLOB, "
            "FILE_METADATA BLOB, HAS_THUMBNAIL INTEGER, LAST_MODIFIED_UTC_MILLIS INTEGER "
            "NOT NULL)"),
        QStringLiteral("CREATE TABLE ATTACHMENT_DOWNLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
                       "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
                       "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID INTEGER PRIMARY KEY, "
                       "DATA_TYPE INTEGER, DATA BLOB)"),
        QStringLiteral("CREATE TABLE SERVER_PROPERTY (TYPE INTEGER PRIMARY KEY, DATA BLOB)"),
    };
    return schema;
}

void writeEmptyV8File(const QString& filePath)
{
    // The connection closes on return, so the caller can hash or reopen the file.
    SqlFile v8(filePath);
    for (const QString& statement : v8Schema()) {
        v8.exec(statement);
    }
}

} // namespace app_test
