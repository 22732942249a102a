#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

/// A result code of the database library (an extended one where the connection asks for it).
class SQLiteResultCode
{
public:
    explicit SQLiteResultCode(int code)
        : m_code(code)
    { }

    int code() const { return m_code; }
    /// False for OK, ROW and DONE.
    bool isError() const;
    /// The library's fixed English text of an error code; a null string for a non-error code.
    QString errorString() const;

private:
    int m_code;
};

/// One open connection to a database file. Every failure of the library raises
/// DataLayerException; destruction never raises. Used from one thread at a time.
class SQLiteDatabase
{
public:
    explicit SQLiteDatabase(const QString& databaseFilePathName);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    /// Runs every statement of the text, discarding rows.
    void exec(const QString& sql);
    /// Runs a statement that sets the connection up (a PRAGMA), now and again on every
    /// connection that reopen() makes.
    void configure(const QString& sql);
    /// Compiles the first statement of the text; never returns null. The caller finalises it.
    sqlite3_stmt* prepareStmt(const QString& sql);
    /// Replaces the connection by a new one to the same file, configured alike. Closing the old
    /// one ends its transaction in the library's own way: rolled back at once, or, when that
    /// cannot be written, by the recovery of the journal that the next read of the file runs.
    /// Every statement of the old connection must have been finalised. Raises when the file
    /// cannot be opened again; the old connection then stays.
    void reopen();
    /// How many failures the connection's statements have raised so far (those of
    /// SQLiteStatement included): whatever ran since a given count failed nowhere while it
    /// stays the same.
    quint64 failureCount() const { return m_failureCount; }
    /// Counts a failure of one of the connection's statements; SQLiteStatement reports its own.
    void noteFailure() { ++m_failureCount; }

    const QString& databaseFilePathName() const { return m_databaseFilePathName; }
    sqlite3* connection() const { return m_sqliteConnection; }

private:
    static sqlite3* open(const QString& databaseFilePathName);

    QString m_databaseFilePathName;
    sqlite3* m_sqliteConnection = nullptr;
    QStringList m_configuration;
    quint64 m_failureCount = 0;
};
