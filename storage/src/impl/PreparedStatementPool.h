#pragma once

#include <QHash>
#include <QtGlobal>

#include <functional>

class SQLiteDatabase;
class SQLiteStatement;

namespace storage_impl {

class TransactionAutomator;

/// Prepares each fixed SQL text once and hands out the same statement for every later call.
/// The key is the text's address: callers pass literals that live for the whole process.
/// Asking for a statement that is no SELECT opens the pass's transaction first. The statements
/// are dropped, and prepared again when asked for, when the database is opened again after a
/// lost pass.
class PreparedStatementPool
{
public:
    explicit PreparedStatementPool(SQLiteDatabase* database);
    ~PreparedStatementPool();
    PreparedStatementPool(const PreparedStatementPool&) = delete;
    PreparedStatementPool& operator=(const PreparedStatementPool&) = delete;

    /// Never null; raises DataLayerException when preparation (or the BEGIN) fails.
    SQLiteStatement* preparedStatement(const char* sql);
    static bool isSelectStatement(const char* sql);
    void forceCommitTransaction();
    void abandonTransaction();
    void setTransactionLostHandler(std::function<void()> handler);
    quint64 lostTransactionCount() const;

    SQLiteDatabase* database() const { return m_database; }

private:
    /// Finalises every statement, for the database to be opened again; none may be in use.
    void releaseStatements();

    SQLiteDatabase* m_database;
    QHash<qint64, SQLiteStatement*> m_statements;
    TransactionAutomator* m_transactionAutomator;
};

} // namespace storage_impl
