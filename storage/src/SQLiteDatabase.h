#pragma once

#include <QString>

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
    /// Compiles the first statement of the text; never returns null. The caller finalises it.
    sqlite3_stmt* prepareStmt(const QString& sql);

    const QString& databaseFilePathName() const { return m_databaseFilePathName; }
    sqlite3* connection() const { return m_sqliteConnection; }

private:
    QString m_databaseFilePathName;
    sqlite3* m_sqliteConnection = nullptr;
};
