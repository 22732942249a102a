#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct sqlite3_stmt;
class SQLiteDatabase;

/// One prepared statement with positional binding (1-based) and column reading (0-based).
/// Owns and finalises its handle. Failures raise DataLayerException and are counted by the
/// database (SQLiteDatabase::failureCount).
class SQLiteStatement
{
public:
    SQLiteStatement(const QString& sql, SQLiteDatabase* database);
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    void bind(int index, bool value);
    void bind(int index, qint32 value);
    void bind(int index, qint64 value);
    void bind(int index, const QString& value);
    void bind(int index, const QByteArray& value);

    void value(int column, bool* out) const;
    void value(int column, qint32* out) const;
    void value(int column, qint64* out) const;
    void value(int column, QString* out) const;
    void value(int column, QByteArray* out) const;

    /// Steps once; the statement must finish without a row.
    void exec();
    /// Steps once; true when a row is ready.
    bool nextRow();
    /// Rewinds for the next use; bindings stay.
    void reset();

private:
    /// Raises the failure of a call that gave code, counted by the database, unless the code
    /// is none.
    void check(const char* signature, int line, int code) const;
    [[noreturn]] void raise(const char* signature, int line, int code) const;

    SQLiteDatabase* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

/// The cursor over one use of a statement: bind every parameter in placeholder order, then
/// exec() once or loop on nextRow() and read the columns in order. Lives on the stack; at its
/// end a borrowed (pooled) statement is reset, an own one finalised. Its end never raises.
class SQLiteStatementWrapper
{
public:
    /// Borrows a pooled statement.
    explicit SQLiteStatementWrapper(SQLiteStatement* statement);
    /// Prepares a statement of its own, for texts built at run time (never pooled).
    SQLiteStatementWrapper(const QString& sql, SQLiteDatabase* database);
    ~SQLiteStatementWrapper();
    SQLiteStatementWrapper(const SQLiteStatementWrapper&) = delete;
    SQLiteStatementWrapper& operator=(const SQLiteStatementWrapper&) = delete;

    void bind(bool value);
    void bind(qint32 value);
    void bind(qint64 value);
    void bind(const QString& value);
    void bind(const QByteArray& value);

    void exec();
    bool nextRow();

    bool nextBool();
    qint32 nextInt32();
    qint64 nextInt64();
    QByteArray nextByteArray();
    QString nextString();

private:
    SQLiteStatement* m_statement;
    int m_nextParameterIndex = 1;
    int m_nextColumnIndex = 0;
    bool m_isStatementBorrowed;
};
