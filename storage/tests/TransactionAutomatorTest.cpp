/*
 * Tests how the writes of one event loop pass are gathered into one SQLite transaction and when
 * they reach the file. Taking a writing statement from the pool begins the transaction; the event
 * loop or a forced commit ends it. The tests watch this through a trace of the executed SQL,
 * through a second connection that sees only committed rows, and through the commit gate, which
 * holds announcements until the commit and runs their fallbacks if the pass is lost. Later tests
 * make a statement, the COMMIT or the ROLLBACK fail and check that the whole pass is gone and the
 * next one works.
 */
#include "foundation/commit_gate/src/CommitGate.h"
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/EntityType.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>

namespace {

/// Records the statements the connection runs, so tests can count BEGINs and COMMITs.
class StatementTrace
{
public:
    // SQLite keeps the bare pointer to this object, so it must stay at its address until the
    // destructor removes the callback. A connection has one trace callback at a time: a second
    // trace on the same database would replace this one.
    explicit StatementTrace(SQLiteDatabase* database)
        : m_database(database)
    {
        sqlite3_trace_v2(
            database->connection(), SQLITE_TRACE_STMT, &StatementTrace::callback, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(m_database->connection(), 0, nullptr, nullptr); }
    // Compares whole statement texts, case included, so the argument must be spelled exactly as
    // the statement was prepared.
    int count(const QString& sql) const { return int(m_statements.count(sql)); }
    void clear() { m_statements.clear(); }

private:
    static int callback(unsigned, void* context, void*, void* x)
    {
        // For this trace event the last argument is the SQL text with its placeholders unexpanded,
        // so inserts of different values are recorded as the same text. fromUtf8 copies it, as the
        // pointer belongs to SQLite.
        auto* self = static_cast<StatementTrace*>(context);
        self->m_statements.append(QString::fromUtf8(static_cast<const char*>(x)));
        return 0;
    }
    SQLiteDatabase* m_database;
    QStringList m_statements;
};

/// A second connection on the same file sees only what has been committed.
qint64 committedCount(const QString& path, const QString& table)
{
    SQLiteDatabase other(path);
    SQLiteStatementWrapper count(QStringLiteral("SELECT COUNT(*) FROM ") + table, &other);
    return count.nextRow() ? count.nextInt64() : -1;
}

// Processing the pending events once lets the scheduled commit run, which ends a pass without a
// running event loop.
void endPass() { QCoreApplication::processEvents(); }

class TransactionAutomatorTest : public ::testing::Test
{
protected:
    TransactionAutomatorTest()
        : m_trace(m_db.database())
    {
        // Runs directly on the connection, outside any pass, so the table is in the file at once
        // and a second connection can query it while a pass is still open.
        m_db.database()->exec(QStringLiteral("CREATE TABLE T (K INTEGER)"));
    }

    void insert(qint64 value)
    {
        // The literal has the same address on each call, so the pool hands back the same prepared
        // statement each time.
        SQLiteStatementWrapper statement(
            m_db.needs()->preparedStatement("INSERT INTO T (K) VALUES (?)"));
        statement.bind(value);
        statement.exec();
    }

    // Must be declared before m_trace: the trace's destructor still uses the connection, so the
    // database has to be destroyed after it.
    storage_test::DaoTestDatabase m_db;
    StatementTrace m_trace;
};

TEST_F(TransactionAutomatorTest, WritesOfOnePassShareOneTransactionCommittedWhenTheLoopRuns)
{
    for (qint64 i = 0; i < 10; ++i) {
        insert(i);
    }
    EXPECT_EQ(m_trace.count(QStringLiteral("BEGIN TRANSACTION")), 1);
    EXPECT_EQ(m_trace.count(QStringLiteral("COMMIT")), 0);
    EXPECT_EQ(committedCount(m_db.filePath(), QStringLiteral("T")), 0);
    endPass();
    EXPECT_EQ(m_trace.count(QStringLiteral("COMMIT")), 1);
    EXPECT_EQ(committedCount(m_db.filePath(), QStringLiteral("T")), 10);
    // The commit closed the first transaction, so this write has to begin a second one.
    insert(10);
    EXPECT_EQ(m_trace.count(QStringLiteral("BEGIN TRANSACTION")), 2);
}

// The check looks at the literal start of the text, not at what the statement does. A read written
// in lower case, after a blank, with a tab or with WITH counts as a write and merely gets a
// transaction it does not need.
TEST_F(TransactionAutomatorTest, OnlyTextsStartingWithUpperCaseSelectAndABlankAreReads)
{
    struct Case
    {
        const char* sql;
        bool isSelect;
    };
    const Case cases[] = {
        { "SELECT K FROM T", true },
        { "select K FROM T", false },
        { " SELECT K FROM T", false },
        { "SELECT\tK FROM T", false },
        { "WITH X AS (SELECT 1) SELECT * FROM X", false },
        { nullptr, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storage_impl::PreparedStatementPool::isSelectStatement(c.sql), c.isSelect)
            << (c.sql ? c.sql : "null");
    }
    {
        // Neither statement in this test is stepped: fetching it from the pool is what begins the
        // transaction or not.
        SQLiteStatementWrapper read(m_db.needs()->preparedStatement("SELECT K FROM T"));
    }
    EXPECT_EQ(m_trace.count(QStringLiteral("BEGIN TRANSACTION")), 0);
    {
        SQLiteStatementWrapper read(m_db.needs()->preparedStatement("select K FROM T"));
    }
    EXPECT_EQ(m_trace.count(QStringLiteral("BEGIN TRANSACTION")), 1);
}

// Two named arrays are distinct objects with distinct addresses, whereas equal string literals
// might be merged. Since the address is the key, a text given to the pool must keep its address
// and content while the pool is in use.
TEST_F(TransactionAutomatorTest, PoolKeysByTheTextsAddress)
{
    static const char text[] = "SELECT K FROM T";
    static const char copy[] = "SELECT K FROM T";
    SQLiteStatement* first = m_db.needs()->preparedStatement(text);
    EXPECT_EQ(m_db.needs()->preparedStatement(text), first);
    EXPECT_NE(m_db.needs()->preparedStatement(copy), first);
}

TEST_F(TransactionAutomatorTest, ForcedCommitCommitsOnceAndDoesNothingWithoutATransaction)
{
    // With no transaction open, no COMMIT may be issued, because SQLite answers a COMMIT outside a
    // transaction with an error.
    m_db.needs()->forceCommitTransaction();
    EXPECT_EQ(m_trace.count(QStringLiteral("COMMIT")), 0);
    insert(1);
    m_db.needs()->forceCommitTransaction();
    EXPECT_EQ(m_trace.count(QStringLiteral("COMMIT")), 1);
    EXPECT_EQ(committedCount(m_db.filePath(), QStringLiteral("T")), 1);
    // The commit scheduled by the insert still comes up in the loop, but finds its transaction
    // already closed and must not commit again.
    endPass();
    EXPECT_EQ(m_trace.count(QStringLiteral("COMMIT")), 1);
}

TEST_F(TransactionAutomatorTest, SchemaStatementsJoinButNeverBeginATransaction)
{
    m_db.needs()->execSqlQuery("CREATE TABLE U (K INTEGER)");
    m_db.needs()->createIndexesIfNotExists(QStringLiteral("U"), { QStringLiteral("K") });
    EXPECT_EQ(m_trace.count(QStringLiteral("BEGIN TRANSACTION")), 0);
    // The index name is built from table and column: U and K give IDX_U_K.
    EXPECT_EQ(m_trace.count(QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_U_K ON U(K)")), 1);
}

TEST_F(TransactionAutomatorTest, IdCountersStartAtOneAndCountPerType)
{
    storage_impl::EntityIdCounterDaoImpl* counter = m_db.needs()->idCounter();
    EXPECT_EQ(counter->nextEntityId(EntityType(EntityType::User)), 1);
    SQLiteStatementWrapper stored(
        QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 1"),
        m_db.database());
    ASSERT_TRUE(stored.nextRow());
    // The row holds the next id to hand out, not the last one given: after id 1 it holds 2.
    EXPECT_EQ(stored.nextInt64(), 2);
    EXPECT_EQ(counter->nextEntityId(EntityType(EntityType::User)), 2);
    EXPECT_EQ(counter->nextEntityId(EntityType(EntityType::User)), 3);
    EXPECT_EQ(counter->nextEntityId(EntityType(EntityType::Room)), 1);
    EXPECT_EQ(counter->nextEntityId(EntityType(EntityType::User)), 4);
}

// An announcement runs at once when no write is pending, and otherwise waits for the commit. The
// first therefore sees 0 rows, while the two made after the first and the second insert both see
// 2: the whole pass is committed before either runs.
TEST_F(TransactionAutomatorTest, AnnouncementsOfAPassRunOnlyOnceItsWritesAreInTheFile)
{
    CommitGate& gate = CommitGate::ofThisThread();
    QList<qint64> seenInFile;
    const auto announce
        = [&] { seenInFile.append(committedCount(m_db.filePath(), QStringLiteral("T"))); };

    gate.runWhenDurable(announce); // no write yet: at once
    insert(1);
    gate.runWhenDurable(announce);
    insert(2);
    gate.runWhenDurable(announce);
    EXPECT_EQ(seenInFile, QList<qint64>({ 0 }));
    endPass();
    EXPECT_EQ(seenInFile, QList<qint64>({ 0, 2, 2 }));

    // A forced commit (a snapshot, a shutdown) releases them as well.
    insert(3);
    gate.runWhenDurable(announce);
    m_db.needs()->forceCommitTransaction();
    EXPECT_EQ(seenInFile, QList<qint64>({ 0, 2, 2, 3 }));
    EXPECT_FALSE(gate.isHolding());
}

TEST_F(TransactionAutomatorTest, AnnouncementsOfALostPassNeverRunTheirFallbacksDo)
{
    // Every insert leaves a dangling deferred reference: the writes succeed, the COMMIT fails.
    m_db.database()->exec(QStringLiteral(
        "PRAGMA foreign_keys = ON; CREATE TABLE P (K INTEGER PRIMARY KEY); "
        "CREATE TABLE D (K INTEGER REFERENCES P (K) DEFERRABLE INITIALLY DEFERRED); "
        "CREATE TRIGGER DANGLE AFTER INSERT ON T BEGIN INSERT INTO D VALUES (-1); END;"));
    CommitGate& gate = CommitGate::ofThisThread();
    QStringList log;
    insert(1);
    // Only one of the two callbacks may run: the first after a successful commit, the second when
    // the pass is lost.
    gate.runWhenDurable(
        [&] { log.append(QStringLiteral("sent")); }, [&] { log.append(QStringLiteral("closed")); });
    endPass();
    EXPECT_EQ(log, QStringList({ QStringLiteral("closed") }));
    EXPECT_EQ(committedCount(m_db.filePath(), QStringLiteral("T")), 0);
    EXPECT_FALSE(gate.isHolding());
}

/// The values of T that another connection finds in the file.
QList<qint64> committedValues(const QString& path)
{
    SQLiteDatabase other(path);
    SQLiteStatementWrapper select(QStringLiteral("SELECT K FROM T ORDER BY K"), &other);
    QList<qint64> values;
    while (select.nextRow()) {
        values.append(select.nextInt64());
    }
    return values;
}

// A caller that catches a failed statement and carries on must not get half a pass into the
// file: the writes before the failure belong to the operation that failed, or to one in the same
// pass whose announcement is already held. So the whole pass goes, whatever the library undid
// by itself (the statement, or, as after a full disk, the whole transaction).
TEST_F(TransactionAutomatorTest, AStatementThatFailsLosesItsWholePassEvenWhenItsCallerCarriesOn)
{
    // The raise kinds leave the transaction in different states: ABORT undoes the failing
    // statement, FAIL stops it but keeps what it had changed so far, and ROLLBACK ends the whole
    // transaction. The outcome for the pass must be the same for all of them.
    struct Case
    {
        const char* raise;
        bool byForcedCommit;
    };
    const Case cases[] = {
        { "ABORT", false },
        { "FAIL", false },
        { "ROLLBACK", false },
        { "ROLLBACK", true },
    };
    CommitGate& gate = CommitGate::ofThisThread();
    int lostPasses = 0;
    m_db.pool()->setTransactionLostHandler([&] { ++lostPasses; });
    qint64 value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raise) + (c.byForcedCommit ? " forced" : ""));
        // The trigger is rebuilt for each case because the raise kind is a keyword and cannot be
        // bound. It refuses negative values only, so insert(-1) fails and the others pass.
        m_db.database()->exec(QStringLiteral("DROP TRIGGER IF EXISTS REFUSE; CREATE TRIGGER "
                                             "REFUSE BEFORE INSERT ON T WHEN NEW.K < 0 BEGIN "
                                             "SELECT RAISE(%1, 'refused'); END")
                                  .arg(QLatin1String(c.raise)));
        const QList<qint64> before = committedValues(m_db.filePath());
        const int lostBefore = lostPasses;
        QStringList log;
        // Each case uses up three values and keeps the last: the first case loses 1 and 2 and
        // commits 3, the next loses 4 and 5 and commits 6. After all four cases the file holds 3,
        // 6, 9 and 12.
        insert(++value);
        gate.runWhenDurable([&] { log.append(QStringLiteral("sent")); },
            [&] { log.append(QStringLiteral("closed")); });
        EXPECT_THROW(insert(-1), DataLayerException);
        // After a ROLLBACK the connection is back in autocommit mode, where a bare insert would
        // reach the file at once. The check below shows that this write stays out of it.
        insert(++value);
        gate.runWhenDurable([&] { log.append(QStringLiteral("sent")); },
            [&] { log.append(QStringLiteral("closed")); });
        EXPECT_EQ(committedValues(m_db.filePath()), before);
        if (c.byForcedCommit) {
            // A forced commit has a caller who must learn that nothing was stored, so it throws;
            // the commit run by the event loop does not.
            EXPECT_THROW(m_db.needs()->forceCommitTransaction(), DataLayerException);
        } else {
            endPass();
        }
        EXPECT_EQ(committedValues(m_db.filePath()), before);
        // Both announcements fall back, the one made before the failure and the one made after it.
        EXPECT_EQ(log, QStringList({ QStringLiteral("closed"), QStringLiteral("closed") }));
        EXPECT_EQ(lostPasses, lostBefore + 1);
        EXPECT_FALSE(gate.isHolding());
        // A non-zero result means that no transaction is open on the connection.
        EXPECT_NE(sqlite3_get_autocommit(m_db.database()->connection()), 0);

        // The next pass is whole again.
        insert(++value);
        endPass();
        QList<qint64> after = before;
        after.append(value);
        EXPECT_EQ(committedValues(m_db.filePath()), after);
        EXPECT_EQ(lostPasses, lostBefore + 1);
    }
}

// An SQLite authorizer that refuses to let a ROLLBACK be prepared and allows everything else.
// SQLite passes the name of the transaction command as the first text; for other actions that text
// may be null, hence the check before strcmp.
int denyRollback(void*, int action, const char* first, const char*, const char*, const char*)
{
    const bool isRollback
        = action == SQLITE_TRANSACTION && first != nullptr && std::strcmp(first, "ROLLBACK") == 0;
    return isRollback ? SQLITE_DENY : SQLITE_OK;
}

// The COMMIT fails and leaves the transaction open, and the ROLLBACK fails too: the lost pass
// would live on in the connection, served to every read and committed with the next pass.
// Closing the connection is the rollback that cannot be refused; the file is opened again with
// the settings it had.
TEST(TransactionAutomatorRecoveryTest, ALostPassWhoseRollbackFailsIsGoneFromTheReopenedFile)
{
    // Passing true turns foreign keys on; without them the dangling row in D would not make the
    // COMMIT fail.
    storage_test::DaoTestDatabase db(true);
    SQLiteDatabase* database = db.database();
    // The trigger fires for the value 2 only, so the passes with 1 and 3 commit and just the one
    // between them is lost.
    database->exec(QStringLiteral(
        "CREATE TABLE T (K INTEGER); CREATE TABLE P (K INTEGER PRIMARY KEY); "
        "CREATE TABLE D (K INTEGER REFERENCES P (K) DEFERRABLE INITIALLY DEFERRED); "
        "CREATE TRIGGER DANGLE AFTER INSERT ON T WHEN NEW.K = 2 BEGIN INSERT INTO D VALUES (-1); "
        "END;"));
    const auto insert = [&](qint64 value) {
        SQLiteStatementWrapper statement(
            db.needs()->preparedStatement("INSERT INTO T (K) VALUES (?)"));
        statement.bind(value);
        statement.exec();
    };
    // Reads through the database's own connection, where rows of a transaction left open would
    // show up; a second connection would not see them.
    const auto count = [&](const char* sql) {
        SQLiteStatementWrapper select(QString::fromLatin1(sql), database);
        return select.nextRow() ? select.nextInt64() : -1;
    };
    insert(1);
    endPass();
    int lostPasses = 0;
    db.pool()->setTransactionLostHandler([&] { ++lostPasses; });
    // The authorizer belongs to this connection handle, so it is gone once the connection is
    // closed and opened again.
    sqlite3_set_authorizer(database->connection(), &denyRollback, nullptr);
    {
        test_support::LogCapture log;
        insert(2);
        endPass();
        EXPECT_EQ(log.criticalCount(QStringLiteral("authorization denied")), 1)
            << log.texts().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(lostPasses, 1);
    EXPECT_NE(sqlite3_get_autocommit(database->connection()), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE K = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D"), 0);
    // SQLite keeps this setting per connection, not in the file, so it has to be applied again on
    // reopening.
    EXPECT_EQ(count("PRAGMA foreign_keys"), 1);

    // This uses the same SQL text as before the reopening, so the pool must not hand back a
    // statement prepared on the closed connection.
    EXPECT_NO_THROW(insert(3));
    endPass();
    EXPECT_EQ(committedValues(db.filePath()), QList<qint64>({ 1, 3 }));
    EXPECT_EQ(lostPasses, 1);
}

} // namespace
