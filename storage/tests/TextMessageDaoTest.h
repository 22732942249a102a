/*
 * Gives text message DAO tests a fresh database with a DAO on it, and helpers that build messages,
 * insert them through the DAO and read raw values back with plain SQL. The raw readers share the
 * DAO's connection, so they also see writes that are not committed yet. The membership table is
 * not set up by the constructor: a test that needs it calls createMembershipTable before
 * addMembership.
 */
#pragma once

#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/TextMessageDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace storage_test {

/// A text message DAO on a fresh database file, with shorthands for filling the table.
class TextMessageDaoTestBase
{
public:
    TextMessageDaoTestBase()
        : m_dao(m_db.needs())
    { }

    /// A regular plain message; created at id * 1000, modified a millisecond later.
    static TextMessage message(qint64 textMessageId, qint64 userId, qint64 roomId,
        qint64 parentTextMessageId = 0, qint64 createdUtcMillis = -1)
    {
        // A negative argument selects the derived time, so 0 can still be passed as a real time.
        // Message 7 is created at 7000 and modified at 7001; with 0 passed it is 0 and 1.
        const qint64 created = createdUtcMillis >= 0 ? createdUtcMillis : textMessageId * 1000;
        return TextMessage(textMessageId, userId, roomId, parentTextMessageId,
            TextMessageType::Regular, TextMarkupType::TextPlain,
            QStringLiteral("text %1").arg(textMessageId), TextMessageProperties(), created,
            created + 1);
    }

    // Returns the argument, not the row read back, so comparing it with a message the DAO finds
    // checks the whole round trip.
    TextMessage insert(const TextMessage& textMessage)
    {
        m_dao.insertTextMessage(textMessage);
        return textMessage;
    }

    TextMessage insert(qint64 textMessageId, qint64 userId, qint64 roomId,
        qint64 parentTextMessageId = 0, qint64 createdUtcMillis = -1)
    {
        return insert(
            message(textMessageId, userId, roomId, parentTextMessageId, createdUtcMillis));
    }

    /// The membership table as the storage creates it, for the queries that join it.
    void createMembershipTable()
    {
        // SQLite does not check here that USER and ROOM exist; the references matter only for rows
        // written while foreign keys are enforced.
        m_db.needs()->execSqlQuery(QByteArrayLiteral(
            "CREATE TABLE IF NOT EXISTS USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID "
            "INTEGER NOT NULL, PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), FOREIGN KEY "
            "(USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM "
            "(ROOM_ID))"));
        m_db.needs()->createIndexesIfNotExists(QStringLiteral("USER_TO_ROOM_RELATION"),
            { QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID") });
    }

    void addMembership(qint64 userId, qint64 roomId)
    {
        // The properties are an empty blob, not NULL. Adding the same pair twice violates the
        // primary key.
        exec(QStringLiteral("INSERT INTO USER_TO_ROOM_RELATION (USER_ID, ROOM_ID, PROPERTIES) "
                            "VALUES (%1, %2, x'')")
                 .arg(userId)
                 .arg(roomId));
    }

    void exec(const QString& sql) { m_db.database()->exec(sql); }

    // Reads the first column of the first row. The marker keeps a missing row apart from a row
    // with an empty text.
    QString textOf(const QString& sql)
    {
        SQLiteStatementWrapper wrapper(sql, m_db.database());
        return wrapper.nextRow() ? wrapper.nextString() : QStringLiteral("<no row>");
    }

    /// The stored text of a table or an index.
    QString schemaSql(const QString& name)
    {
        SQLiteStatementWrapper wrapper(
            QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = ?"), m_db.database());
        wrapper.bind(name);
        return wrapper.nextRow() ? wrapper.nextString() : QStringLiteral("<no row>");
    }

    // Gives -1 when there is no row, so it cannot tell that from a stored -1.
    qint64 numberOf(const QString& sql)
    {
        SQLiteStatementWrapper wrapper(sql, m_db.database());
        return wrapper.nextRow() ? wrapper.nextInt64() : -1;
    }

    static QList<qint64> idsOf(const TextMessageSet& textMessages)
    {
        return textMessages.textMessageIds().list();
    }

    // Must stay declared before m_dao, whose constructor takes what m_db.needs() returns; members
    // are built in declaration order and destroyed in reverse.
    DaoTestDatabase m_db;
    storage_impl::TextMessageDaoImpl m_dao;
};

class TextMessageDaoTest : public TextMessageDaoTestBase, public testing::Test
{
};

} // namespace storage_test
