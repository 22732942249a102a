/*
 * Pins down the behaviour of the thin SQLite layer against real database files: which result codes
 * are errors, what text and place a DataLayerException carries, how values are bound and read
 * back, and when a statement can be used again. The fixture gives each of its tests a fresh table
 * T, and raised() turns an expected failure into an object whose text and place can be compared.
 * SQL is run directly, compiled by a wrapper, or compiled once and lent to several wrappers in
 * turn. The journal test works without the fixture, since it needs several connections and a much
 * larger table.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "test_support/src/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so every test has its own folder and
// database and no rows carry over from one to the next.
class SQLiteAccessLayerTest : public ::testing::Test
{
protected:
    SQLiteAccessLayerTest()
        : m_database(std::make_unique<SQLiteDatabase>(m_tempDir.filePath(QStringLiteral("a.db"))))
    {
        // K is the rowid, so inserting the same K twice breaks a constraint. N refuses NULL and
        // has no default, so each insert has to supply it, while I, S and B may be left out.
        m_database->exec(QStringLiteral("CREATE TABLE T (K INTEGER PRIMARY KEY, I INTEGER, "
                                        "S TEXT, B BLOB, N INTEGER NOT NULL)"));
    }

    /// Runs the call and returns the exception it raised; fails the test when it raised none.
    template <typename Call> static DataLayerException raised(Call call)
    {
        // Only DataLayerException is caught. Another type passes through and fails the test as an
        // uncaught exception.
        try {
            call();
        } catch (const DataLayerException& exception) {
            return exception;
        }
        ADD_FAILURE() << "no DataLayerException";
        // ADD_FAILURE records the failure and carries on, so a value is still needed. The empty
        // exception lets the caller's comparisons run without a special case.
        return DataLayerException(QString(), QString());
    }

    // Must stay declared before m_database: the constructor asks it for the path, and as members
    // are destroyed in reverse order the database closes before the folder object goes.
    test_support::TempDir m_tempDir;
    std::unique_ptr<SQLiteDatabase> m_database;
};

// 100 and 101 are SQLite's "row" and "done" codes, normal results of a step although they are not
// 0. An extended code keeps its primary code in the low byte: 2067 = 8 * 256 + 19, so it gets the
// text of 19.
TEST_F(SQLiteAccessLayerTest, ResultCodeTellsErrorsAndTheirFixedTexts)
{
    EXPECT_FALSE(SQLiteResultCode(0).isError());
    EXPECT_FALSE(SQLiteResultCode(100).isError());
    EXPECT_FALSE(SQLiteResultCode(101).isError());
    EXPECT_TRUE(SQLiteResultCode(1).isError());
    EXPECT_TRUE(SQLiteResultCode(0).errorString().isNull());
    EXPECT_EQ(SQLiteResultCode(1).errorString(), QStringLiteral("SQL logic error"));
    EXPECT_EQ(SQLiteResultCode(5).errorString(), QStringLiteral("database is locked"));
    EXPECT_EQ(SQLiteResultCode(13).errorString(), QStringLiteral("database or disk is full"));
    // An extended code has the text of its primary code.
    EXPECT_EQ(SQLiteResultCode(2067).errorString(), QStringLiteral("constraint failed"));
}

TEST_F(SQLiteAccessLayerTest, OpenFailuresNameThePlaceAndThePath)
{
    // SQLite creates a missing file but not a missing parent folder, so opening fails here.
    const QString path = m_tempDir.filePath(QStringLiteral("missing/x.db"));
    const DataLayerException exception = raised([&] { SQLiteDatabase database(path); });
    EXPECT_STREQ(exception.what(), ("unable to open database file; " + path).toUtf8().constData());
    // Only the start of the place is compared, so whatever follows the colon may change freely.
    EXPECT_TRUE(exception.place().startsWith(
        QStringLiteral("SQLiteDatabase::SQLiteDatabase(const QString&):")));
}

TEST_F(SQLiteAccessLayerTest, PrepareAndExecFailuresCarryTextAndPlace)
{
    struct Case
    {
        QString sql;
        QString message;
    };
    const QString bad = QStringLiteral("SELEC nonsense");
    // For SQL that holds no statement, SQLite reports success and hands back a null statement, so
    // the first three cases fail on a null check and not on an SQLite error. The SQL follows "; "
    // unchanged: three blanks as input give four after the semicolon.
    const Case prepareCases[] = {
        { QString(), QStringLiteral("sqlStatement == nullptr; ") },
        { QStringLiteral("   "), QStringLiteral("sqlStatement == nullptr;    ") },
        { QStringLiteral("-- only a comment"),
            QStringLiteral("sqlStatement == nullptr; -- only a comment") },
        { bad, QStringLiteral("SQL logic error; ") + bad },
    };
    for (const Case& c : prepareCases) {
        const DataLayerException exception
            = raised([&] { SQLiteStatement statement(c.sql, m_database.get()); });
        EXPECT_EQ(QString::fromUtf8(exception.what()), c.message) << c.sql.toStdString();
        // The place names prepareStmt, not the SQLiteStatement constructor that was called: the
        // exception passes through the constructor unchanged.
        EXPECT_TRUE(exception.place().startsWith(
            QStringLiteral("sqlite3_stmt* SQLiteDatabase::prepareStmt(const QString&):")));
    }
    const DataLayerException exception = raised([&] { m_database->exec(bad); });
    EXPECT_EQ(QString::fromUtf8(exception.what()), QStringLiteral("SQL logic error; ") + bad);
    EXPECT_TRUE(
        exception.place().startsWith(QStringLiteral("void SQLiteDatabase::exec(const QString&):")));
}

TEST_F(SQLiteAccessLayerTest, PreparingTwoStatementsCompilesTheFirstOnly)
{
    {
        // SQLite compiles up to the end of the first statement and leaves the rest of the text
        // alone, without an error. The row with K = 2 is therefore not inserted and the count is
        // 1.
        SQLiteStatementWrapper statement(
            QStringLiteral(
                "INSERT INTO T (K, N) VALUES (1, 0); INSERT INTO T (K, N) VALUES (2, 0)"),
            m_database.get());
        statement.exec();
    }
    SQLiteStatementWrapper count(QStringLiteral("SELECT COUNT(*) FROM T"), m_database.get());
    ASSERT_TRUE(count.nextRow());
    EXPECT_EQ(count.nextInt64(), 1);
}

TEST_F(SQLiteAccessLayerTest, ValuesRoundTripAndNullOrEmptyReadAsNull)
{
    {
        SQLiteStatementWrapper insert(
            QStringLiteral("INSERT INTO T (K, I, S, B, N) VALUES (?, ?, ?, ?, ?)"),
            m_database.get());
        // Binding has no index argument: each call fills the next placeholder, so the calls must
        // follow the column order K, I, S, B, N.
        insert.bind(qint64(Q_INT64_C(0x7FFFFFFFFFFFFFFF)));
        insert.bind(qint32(-7));
        insert.bind(QStringLiteral("grüße"));
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end.
        insert.bind(QByteArray("\x00\x01\xff", 3));
        insert.bind(true);
        insert.exec();
        SQLiteStatementWrapper empty(
            QStringLiteral("INSERT INTO T (K, I, S, B, N) VALUES (?, NULL, ?, ?, ?)"),
            m_database.get());
        empty.bind(qint64(1));
        empty.bind(QString());
        empty.bind(QByteArray());
        empty.bind(false);
        empty.exec();
    }
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT K, I, S, B, N, typeof(S), typeof(B) FROM T ORDER BY K"),
        m_database.get());
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextInt64(), 1);
    EXPECT_EQ(select.nextInt32(), 0);
    EXPECT_TRUE(select.nextString().isNull());
    EXPECT_TRUE(select.nextByteArray().isNull());
    EXPECT_FALSE(select.nextBool());
    // Nothing in this layer binds SQL NULL: an empty value stays an empty TEXT or BLOB.
    EXPECT_EQ(select.nextString(), QStringLiteral("text"));
    EXPECT_EQ(select.nextString(), QStringLiteral("blob"));
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextInt64(), Q_INT64_C(0x7FFFFFFFFFFFFFFF));
    EXPECT_EQ(select.nextInt32(), -7);
    EXPECT_EQ(select.nextString(), QStringLiteral("grüße"));
    EXPECT_EQ(select.nextByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(select.nextBool());
    EXPECT_FALSE(select.nextRow());
}

TEST_F(SQLiteAccessLayerTest, ExecOnARowYieldingStatementRaisesWithAnEmptyMessage)
{
    SQLiteStatement statement(QStringLiteral("SELECT 1"), m_database.get());
    // A row is no SQLite error, so there is no error text to report and only the place tells what
    // went wrong.
    const DataLayerException exception = raised([&] { statement.exec(); });
    EXPECT_STREQ(exception.what(), "");
    EXPECT_TRUE(exception.place().startsWith(QStringLiteral("void SQLiteStatement::exec():")));
}

TEST_F(SQLiteAccessLayerTest, FailedStepReachesTheCallerAndTheBorrowedStatementStaysUsable)
{
    SQLiteStatement statement(
        QStringLiteral("INSERT INTO T (K, N) VALUES (?, ?)"), m_database.get());
    {
        SQLiteStatementWrapper insert(&statement);
        insert.bind(qint64(5));
        insert.bind(qint32(0));
        insert.exec();
    }
    // K = 5 is taken, so this insert fails. The exception destroys the wrapper on its way out of
    // the lambda, and that has to leave the borrowed statement ready for the next one.
    const DataLayerException exception = raised([&] {
        SQLiteStatementWrapper insert(&statement);
        insert.bind(qint64(5));
        insert.bind(qint32(0));
        insert.exec();
    });
    EXPECT_STREQ(exception.what(), "constraint failed");
    EXPECT_TRUE(exception.place().startsWith(QStringLiteral("void SQLiteStatement::exec():")));
    // K = 6 is free, so a failure here could only come from state left behind by the failed step.
    SQLiteStatementWrapper insert(&statement);
    insert.bind(qint64(6));
    insert.bind(qint32(0));
    EXPECT_NO_THROW(insert.exec());
}

TEST_F(SQLiteAccessLayerTest, WrapperThatStopsAfterTheFirstRowResetsItsBorrowedStatement)
{
    // Two rows, so that the statement is still in the middle of its result after one nextRow().
    m_database->exec(QStringLiteral("INSERT INTO T (K, N) VALUES (1, 0), (2, 0)"));
    SQLiteStatement statement(QStringLiteral("SELECT K FROM T ORDER BY K"), m_database.get());
    for (int use = 0; use < 2; ++use) {
        SQLiteStatementWrapper select(&statement);
        ASSERT_TRUE(select.nextRow());
        // The second use would read 2 if the statement went on from where the first wrapper
        // stopped.
        EXPECT_EQ(select.nextInt64(), 1);
    }
    // A statement left stepping would keep a read lock and block this write's commit.
    EXPECT_NO_THROW(m_database->exec(QStringLiteral("DROP TABLE T")));
}

} // namespace

namespace {

// Gives the first column of the first row as text, or a null string when there is no row.
QString scalarText(SQLiteDatabase* database, const QString& sql)
{
    SQLiteStatementWrapper select(sql, database);
    return select.nextRow() ? select.nextString() : QString();
}

// Transactions that change far more pages than the page cache holds spill, roll back and commit
// exactly, and a copy of the files taken in the middle of such a transaction (as a crash would
// leave them, with the journal writes gathered so far not yet in the file) rolls back to the
// state before it: the journal reaches the file before anything relies on it.
TEST(SQLiteJournalTest, TransactionsLargerThanThePageCacheRollBackAndCommitExactly)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("big.db"));
    const QString contentSql = QStringLiteral("SELECT count(*) || ':' || sum(K * I) || ':' || "
                                              "sum(length(B)) FROM T");
    QString before;
    {
        SQLiteDatabase database(path);
        database.exec(QStringLiteral("CREATE TABLE T (K INTEGER PRIMARY KEY, I INTEGER, B BLOB)"));
        database.exec(QStringLiteral("CREATE INDEX T_I ON T(I)"));
        database.exec(QStringLiteral("BEGIN"));
        // The multiplication scatters I (7919, 15838, 3746 for K = 1, 2, 3), so the index is
        // filled out of order and pages all over it are touched.
        database.exec(QStringLiteral("WITH RECURSIVE N(K) AS (SELECT 1 UNION ALL SELECT K + 1 "
                                     "FROM N WHERE K < 20000) INSERT INTO T SELECT K, "
                                     "(K * 7919) % 20011, randomblob(200) FROM N"));
        database.exec(QStringLiteral("COMMIT"));
        before = scalarText(&database, contentSql);
        // Without this check an empty baseline could make the later comparisons pass for nothing.
        ASSERT_TRUE(before.startsWith(QStringLiteral("20000:")));

        database.exec(QStringLiteral("BEGIN"));
        database.exec(QStringLiteral("UPDATE T SET I = I + 1, B = randomblob(210)"));
        // In the middle of the transaction: the spilled pages are in the file, and the journal
        // holds what they were.
        ASSERT_TRUE(QFile::copy(path, dir.filePath(QStringLiteral("crash.db"))));
        // SQLite looks for a journal under the database's own name plus "-journal", so the copy
        // must be renamed to match crash.db or it would not be used.
        ASSERT_TRUE(QFile::copy(
            path + QStringLiteral("-journal"), dir.filePath(QStringLiteral("crash.db-journal"))));
        database.exec(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(scalarText(&database, contentSql), before);
        EXPECT_EQ(
            scalarText(&database, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

        database.exec(QStringLiteral("BEGIN"));
        database.exec(QStringLiteral("UPDATE T SET I = I + 2, B = randomblob(190)"));
        database.exec(QStringLiteral("COMMIT"));
    }
    {
        SQLiteDatabase reopened(path);
        const QString after = scalarText(&reopened, contentSql);
        EXPECT_NE(after, before);
        // 20000 rows * 190 bytes = 3800000, the blob length of the committed update only.
        EXPECT_TRUE(after.endsWith(QStringLiteral(":3800000")));
        EXPECT_EQ(
            scalarText(&reopened, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
    {
        // SQLite finds the leftover journal when the copy is first read and plays it back before
        // the query sees any page.
        SQLiteDatabase crashed(dir.filePath(QStringLiteral("crash.db")));
        EXPECT_EQ(scalarText(&crashed, contentSql), before);
        EXPECT_EQ(
            scalarText(&crashed, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
}

} // namespace
