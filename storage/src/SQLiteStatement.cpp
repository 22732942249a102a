/*
 * Binds, steps and reads prepared statements, in two layers. SQLiteStatement owns the library's
 * handle and takes explicit indexes; SQLiteStatementWrapper runs one use of it and counts
 * parameters and columns by itself. Control goes from binding through exec() or nextRow() to the
 * column reads, and the wrapper's end rewinds or destroys the statement. Library errors of
 * binding, stepping and resetting go through raise(), which counts them in the database before it
 * throws.
 */
#include "storage/src/SQLiteStatement.h"

#include "foundation/misc/src/DataLayerException.h"
#include "storage/src/SQLiteDatabase.h"

#include <QDebug>

#include <sqlite3.h>

// When the text does not compile, prepareStmt() raises and there is no handle to finalise. The
// database must outlive the statement, as raise() reports to it.
SQLiteStatement::SQLiteStatement(const QString& sql, SQLiteDatabase* database)
    : m_database(database)
    , m_statement(database->prepareStmt(sql))
{ }

void SQLiteStatement::raise(const char* signature, int line, int code) const
{
    // Counted before the throw, so a failure shows in failureCount() even where the exception is
    // swallowed. A failed step can count again when the wrapper's reset repeats it, so compare
    // counts for change, not for an exact number.
    m_database->noteFailure();
    throw DataLayerException(
        QString::fromLatin1(signature) + QLatin1Char(':') + QString::number(line),
        SQLiteResultCode(code).errorString());
}

void SQLiteStatement::check(const char* signature, int line, int code) const
{
    if (SQLiteResultCode(code).isError()) {
        raise(signature, line, code);
    }
}

SQLiteStatement::~SQLiteStatement()
{
    if (m_statement == nullptr) {
        return;
    }
    // Finalising frees the handle in any case; an error here repeats that of the last step, so it
    // is only logged.
    const SQLiteResultCode result(sqlite3_finalize(m_statement));
    if (result.isError()) {
        qCritical() << "sqlite3_finalize failed:" << result.errorString();
    }
}

void SQLiteStatement::bind(int index, bool value)
{
    check("void SQLiteStatement::bind(int, bool)", __LINE__,
        sqlite3_bind_int(m_statement, index, value ? 1 : 0));
}

void SQLiteStatement::bind(int index, qint32 value)
{
    check("void SQLiteStatement::bind(int, qint32)", __LINE__,
        sqlite3_bind_int(m_statement, index, value));
}

void SQLiteStatement::bind(int index, qint64 value)
{
    check("void SQLiteStatement::bind(int, qint64)", __LINE__,
        sqlite3_bind_int64(m_statement, index, value));
}

void SQLiteStatement::bind(int index, const QString& value)
{
    // A null QString also becomes an empty TEXT, since the array's constData() is never null.
    // SQLITE_TRANSIENT makes the library copy the bytes, which this local array frees on return.
    const QByteArray utf8 = value.toUtf8();
    // A null pointer would bind SQL NULL; an empty text must stay an empty TEXT.
    check("void SQLiteStatement::bind(int, const QString&)", __LINE__,
        sqlite3_bind_text64(m_statement, index, utf8.constData(), quint64(utf8.size()),
            SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SQLiteStatement::bind(int index, const QByteArray& value)
{
    // Only the address of this byte matters; with length 0 it is never read.
    static const char empty = 0;
    // A null pointer would bind SQL NULL; an empty array must stay a zero-length BLOB.
    const char* data = value.isEmpty() ? &empty : value.constData();
    check("void SQLiteStatement::bind(int, const QByteArray&)", __LINE__,
        sqlite3_bind_blob64(m_statement, index, data, quint64(value.size()), SQLITE_TRANSIENT));
}

// SQL NULL reads as 0 in the numeric overloads, hence as false here.
void SQLiteStatement::value(int column, bool* out) const
{
    *out = sqlite3_column_int(m_statement, column) != 0;
}

void SQLiteStatement::value(int column, qint32* out) const
{
    *out = sqlite3_column_int(m_statement, column);
}

void SQLiteStatement::value(int column, qint64* out) const
{
    *out = sqlite3_column_int64(m_statement, column);
}

void SQLiteStatement::value(int column, QString* out) const
{
    *out = QString();
    // The size is in bytes, not characters. NULL and an empty text both give 0 and leave a null
    // QString, so a stored empty text reads back as empty but null.
    const int size = sqlite3_column_bytes(m_statement, column);
    if (size < 1) {
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    *out = QString::fromUtf8(text, size);
}

void SQLiteStatement::value(int column, QByteArray* out) const
{
    *out = QByteArray();
    // The explicit size keeps zero bytes inside the data, which a terminated string would cut
    // short.
    const int size = sqlite3_column_bytes(m_statement, column);
    if (size < 1) {
        return;
    }
    // For a BLOB in a UTF-8 database the text accessor hands out the bytes unchanged.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    *out = QByteArray(bytes, size);
}

void SQLiteStatement::exec()
{
    // Stricter than check(): a row is a failure too. Since ROW is no error code, the exception
    // then has an empty message.
    const int code = sqlite3_step(m_statement);
    if (code != SQLITE_DONE) {
        raise("void SQLiteStatement::exec()", __LINE__, code);
    }
}

bool SQLiteStatement::nextRow()
{
    // DONE gives false and ends the loop; an error raises, so false never stands for a failure.
    const int code = sqlite3_step(m_statement);
    check("bool SQLiteStatement::nextRow()", __LINE__, code);
    return code == SQLITE_ROW;
}

void SQLiteStatement::reset()
{
    // The library refuses new bindings on a statement that has been stepped and not reset. As old
    // bindings survive, each use must bind every parameter or it runs with the values of the
    // previous one.
    check("void SQLiteStatement::reset()", __LINE__, sqlite3_reset(m_statement));
}

// The statement stays the property of its lender, who must not hand it out again while this
// wrapper lives: both would move the same cursor.
SQLiteStatementWrapper::SQLiteStatementWrapper(SQLiteStatement* statement)
    : m_statement(statement)
    , m_isStatementBorrowed(true)
{ }

SQLiteStatementWrapper::SQLiteStatementWrapper(const QString& sql, SQLiteDatabase* database)
    : m_statement(new SQLiteStatement(sql, database))
    , m_isStatementBorrowed(false)
{ }

SQLiteStatementWrapper::~SQLiteStatementWrapper()
{
    if (!m_isStatementBorrowed) {
        delete m_statement;
        return;
    }
    // Resetting also ends a read that was left before its last row. The exception must stop here,
    // because one leaving a destructor would end the program.
    try {
        m_statement->reset();
    } catch (const DataLayerException&) {
        // The reset repeats the failure of the last step, whose exception is already on its
        // way to the caller.
    }
}

// Each overload takes the next position, starting at 1: the third call fills the third
// placeholder. Nothing sets the counter back, so one wrapper serves one round of bindings.
void SQLiteStatementWrapper::bind(bool value) { m_statement->bind(m_nextParameterIndex++, value); }

void SQLiteStatementWrapper::bind(qint32 value)
{
    m_statement->bind(m_nextParameterIndex++, value);
}

void SQLiteStatementWrapper::bind(qint64 value)
{
    m_statement->bind(m_nextParameterIndex++, value);
}

void SQLiteStatementWrapper::bind(const QString& value)
{
    m_statement->bind(m_nextParameterIndex++, value);
}

void SQLiteStatementWrapper::bind(const QByteArray& value)
{
    m_statement->bind(m_nextParameterIndex++, value);
}

void SQLiteStatementWrapper::exec() { m_statement->exec(); }

bool SQLiteStatementWrapper::nextRow()
{
    // Every row is read from column 0 again; without this, the second row of a three-column result
    // would start at column 3.
    m_nextColumnIndex = 0;
    return m_statement->nextRow();
}

bool SQLiteStatementWrapper::nextBool()
{
    bool value = false;
    m_statement->value(m_nextColumnIndex++, &value);
    return value;
}

// Each read moves on by one column whatever its type, so the calls must follow the order of the
// SELECT list, and an unwanted column must still be read to get past it.
qint32 SQLiteStatementWrapper::nextInt32()
{
    qint32 value = 0;
    m_statement->value(m_nextColumnIndex++, &value);
    return value;
}

qint64 SQLiteStatementWrapper::nextInt64()
{
    qint64 value = 0;
    m_statement->value(m_nextColumnIndex++, &value);
    return value;
}

QByteArray SQLiteStatementWrapper::nextByteArray()
{
    QByteArray value;
    m_statement->value(m_nextColumnIndex++, &value);
    return value;
}

QString SQLiteStatementWrapper::nextString()
{
    QString value;
    m_statement->value(m_nextColumnIndex++, &value);
    return value;
}
