/*
 * Caches SQLite statements under the address of their SQL text and couples them to an automatic
 * transaction. A request for a non-SELECT first has the automator ensure a transaction, and only
 * then is the statement looked up or prepared. The automator also holds a callback that empties
 * the cache, so a pointer handed out earlier dangles once that has run: callers ask again instead
 * of keeping it.
 */
#include "storage/src/impl/PreparedStatementPool.h"

#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/TransactionAutomator.h"

#include <cstring>
#include <memory>
#include <utility>

namespace storage_impl {

PreparedStatementPool::PreparedStatementPool(SQLiteDatabase* database)
    : m_database(database)
    , m_transactionAutomator(new TransactionAutomator(database, [this] { releaseStatements(); }))
{ }

PreparedStatementPool::~PreparedStatementPool()
{
    // The last pass's writes are committed before any statement is finalised.
    delete m_transactionAutomator;
    qDeleteAll(m_statements);
}

SQLiteStatement* PreparedStatementPool::preparedStatement(const char* sql)
{
    // Comes before the lookup: should the automator run its release callback here, a pointer
    // fetched earlier would already be deleted.
    if (!isSelectStatement(sql)) {
        m_transactionAutomator->ensureTransaction();
    }
    // Equal texts at two addresses get two statements, while a reused buffer would get the
    // statement of its former text.
    const auto key = qint64(reinterpret_cast<quintptr>(sql));
    if (SQLiteStatement* statement = m_statements.value(key)) {
        return statement;
    }
    // The unique_ptr owns the statement until the hash holds it, so a throwing insert leaks
    // nothing.
    auto statement = std::make_unique<SQLiteStatement>(QString::fromUtf8(sql), m_database);
    m_statements.insert(key, statement.get());
    return statement.release();
}

void PreparedStatementPool::releaseStatements()
{
    // Each text is prepared again on its next request, on whatever connection there is then.
    qDeleteAll(m_statements);
    // qDeleteAll leaves the dangling pointers in the hash, and the next lookup would return one.
    m_statements.clear();
}

bool PreparedStatementPool::isSelectStatement(const char* sql)
{
    // Exact match on seven characters: "select 1" or a text starting with WITH counts as a write
    // and opens a transaction.
    return sql != nullptr && std::strncmp(sql, "SELECT ", 7) == 0;
}

void PreparedStatementPool::forceCommitTransaction()
{
    m_transactionAutomator->forceCommitTransaction();
}

void PreparedStatementPool::abandonTransaction() { m_transactionAutomator->abandonTransaction(); }

quint64 PreparedStatementPool::lostTransactionCount() const
{
    return m_transactionAutomator->lostTransactionCount();
}

void PreparedStatementPool::setTransactionLostHandler(std::function<void()> handler)
{
    m_transactionAutomator->setTransactionLostHandler(std::move(handler));
}

} // namespace storage_impl
