/*
 * Turns calls of the SQLite library into exceptions on one connection. Result codes pass through
 * SQLiteResultCode, and an error becomes a DataLayerException that carries the function's
 * signature and line. A failing text in exec() or prepareStmt() is counted before it raises, so
 * callers can compare failureCount() around a piece of work. Texts given to configure() are
 * remembered, and reopen() replays them on the new connection before it gives up the old one.
 */
#include "storage/src/SQLiteDatabase.h"

#include "foundation/misc/src/DataLayerException.h"
#include "storage/src/impl/JournalWriteGathering.h"

#include <QDebug>

#include <sqlite3.h>

#include <utility>

namespace {

[[noreturn]] void raise(const char* signature, int line, const QString& message)
{
    throw DataLayerException(
        QString::fromLatin1(signature) + QLatin1Char(':') + QString::number(line), message);
}

const char openSignature[] = "SQLiteDatabase::SQLiteDatabase(const QString&)";

} // namespace

bool SQLiteResultCode::isError() const
{
    // ROW and DONE are the normal results of a step, so they pass as success beside OK. Extended
    // codes need no list of their own: SQLITE_IOERR_READ, for one, differs from all three and
    // counts as an error.
    return m_code != SQLITE_OK && m_code != SQLITE_ROW && m_code != SQLITE_DONE;
}

QString SQLiteResultCode::errorString() const
{
    if (!isError()) {
        return QString();
    }
    return QString::fromUtf8(sqlite3_errstr(m_code));
}

// When open() raises, the destructor does not run, because the object was never complete. That is
// why open() closes a half-opened connection itself.
SQLiteDatabase::SQLiteDatabase(const QString& databaseFilePathName)
    : m_databaseFilePathName(databaseFilePathName)
    , m_sqliteConnection(open(databaseFilePathName))
{ }

sqlite3* SQLiteDatabase::open(const QString& databaseFilePathName)
{
    // EXRESCODE makes the connection give extended codes from the start, so error texts can be
    // more specific.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX
        | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_EXRESCODE;
    sqlite3* connection = nullptr;
    // The last argument selects the VFS by name; opening fails when no VFS of that name is
    // registered.
    const SQLiteResultCode result(sqlite3_open_v2(databaseFilePathName.toUtf8().constData(),
        &connection, flags, storage_impl::journalWriteGatheringVfsName()));
    if (result.isError()) {
        // The library hands out a connection even when opening fails; it must still be closed.
        sqlite3_close(connection);
        raise(openSignature, __LINE__,
            result.errorString() + QStringLiteral("; ") + databaseFilePathName);
    }
    if (connection == nullptr) {
        raise(openSignature, __LINE__,
            QStringLiteral("m_sqliteConnection == nullptr; ") + databaseFilePathName);
    }
    // The timeout is in milliseconds, so 0x7FFFFFFF is about 24.8 days: a lock held by another
    // connection makes a call wait instead of failing soon with SQLITE_BUSY.
    const SQLiteResultCode timeoutResult(sqlite3_busy_timeout(connection, 0x7FFFFFFF));
    if (timeoutResult.isError()) {
        sqlite3_close(connection);
        raise(openSignature, __LINE__, timeoutResult.errorString());
    }
    return connection;
}

SQLiteDatabase::~SQLiteDatabase()
{
    if (m_sqliteConnection == nullptr) {
        return;
    }
    // This form of close refuses with SQLITE_BUSY while a statement is unfinalised, so owners of
    // statements must be destroyed before the database.
    const SQLiteResultCode result(sqlite3_close(m_sqliteConnection));
    if (result.isError()) {
        qCritical() << "sqlite3_close failed:" << result.errorString();
    }
}

void SQLiteDatabase::exec(const QString& sql)
{
    // The library stops at the first statement that fails; earlier ones of the same text have
    // already run.
    const SQLiteResultCode result(
        sqlite3_exec(m_sqliteConnection, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
    if (result.isError()) {
        noteFailure();
        raise("void SQLiteDatabase::exec(const QString&)", __LINE__,
            result.errorString() + QStringLiteral("; ") + sql);
    }
}

void SQLiteDatabase::configure(const QString& sql)
{
    // Run first and recorded second: a text that fails is not kept, so reopen() cannot trip over
    // it later.
    exec(sql);
    m_configuration.append(sql);
}

void SQLiteDatabase::reopen()
{
    sqlite3* replaced = m_sqliteConnection;
    // Opened and set up before the old one closes, so that a file that cannot be opened, or a
    // setting that fails, leaves the old connection as it was instead of one without settings.
    m_sqliteConnection = open(m_databaseFilePathName);
    try {
        for (const QString& sql : std::as_const(m_configuration)) {
            exec(sql);
        }
    } catch (...) {
        // exec() works on m_sqliteConnection, so the new connection had to be in place for the
        // settings; here the old one is put back. The failed setting stays counted.
        sqlite3_close_v2(m_sqliteConnection);
        m_sqliteConnection = replaced;
        throw;
    }
    // A statement left unfinalised keeps the old connection, its transaction and its lock
    // alive until it is finalised; the second form of close frees the connection then.
    if (sqlite3_next_stmt(replaced, nullptr) != nullptr) {
        qCritical() << "A statement of the replaced connection is still unfinalised";
    }
    const SQLiteResultCode closed(sqlite3_close_v2(replaced));
    if (closed.isError()) {
        qCritical() << "sqlite3_close_v2 failed:" << closed.errorString();
    }
}

sqlite3_stmt* SQLiteDatabase::prepareStmt(const QString& sql)
{
    static const char signature[] = "sqlite3_stmt* SQLiteDatabase::prepareStmt(const QString&)";
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // PERSISTENT tells the library that the statement will be kept and reused. The null tail
    // pointer drops whatever follows the first statement.
    const SQLiteResultCode result(sqlite3_prepare_v3(m_sqliteConnection, utf8.constData(),
        int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    if (result.isError()) {
        noteFailure();
        raise(signature, __LINE__, result.errorString() + QStringLiteral("; ") + sql);
    }
    // An empty text, or one of comments only, compiles without an error but yields no statement.
    if (statement == nullptr) {
        raise(signature, __LINE__, QStringLiteral("sqlStatement == nullptr; ") + sql);
    }
    return statement;
}
