#include "storage/src/impl/TransactionAutomator.h"

#include "foundation/commit_gate/src/CommitGate.h"
#include "foundation/misc/src/DataLayerException.h"
#include "storage/src/SQLiteDatabase.h"

#include <QDebug>

#include <sqlite3.h>

#include <utility>

namespace storage_impl {

namespace {

const char kFailedStatementText[] = "Rolled back a pass in which a statement failed";

} // namespace

TransactionAutomator::TransactionAutomator(
    SQLiteDatabase* database, std::function<void()> releaseStatements)
    : m_database(database)
    , m_releaseStatements(std::move(releaseStatements))
    , m_commitTimer(new QTimer(this))
{
    m_commitTimer->setSingleShot(true);
    m_commitTimer->setInterval(0);
    connect(m_commitTimer, &QTimer::timeout, this, &TransactionAutomator::commitTransaction);
}

TransactionAutomator::~TransactionAutomator()
{
    try {
        forceCommitTransaction();
    } catch (const DataLayerException& exception) {
        qCritical() << exception.toString();
    }
}

void TransactionAutomator::ensureTransaction()
{
    if (m_commitTimer->isActive()) {
        // The library ends a transaction by itself after some failures (a full disk, a
        // trigger's RAISE(ROLLBACK)). The pass is lost then; its later writes must not commit
        // one by one, so they go into a transaction of their own that ends with the pass.
        if (sqlite3_get_autocommit(m_database->connection()) != 0) {
            m_database->exec(QStringLiteral("BEGIN TRANSACTION"));
        }
        return;
    }
    // Started before the BEGIN, so that a failed BEGIN still ends the pass (and the gate's
    // hold) when the loop regains control.
    m_commitTimer->start();
    CommitGate::ofThisThread().transactionBegun();
    m_failureCountAtBegin = m_database->failureCount();
    m_database->exec(QStringLiteral("BEGIN TRANSACTION"));
}

void TransactionAutomator::setTransactionLostHandler(std::function<void()> handler)
{
    m_transactionLostHandler = std::move(handler);
}

void TransactionAutomator::commitTransaction()
{
    // Reached from the event loop, which an exception must not cross.
    try {
        commitOrRaise("void storage_impl::TransactionAutomator::commitTransaction()");
    } catch (const DataLayerException& exception) {
        qCritical() << exception.toString();
    }
}

bool TransactionAutomator::hasFailedStatement() const
{
    return m_database->failureCount() != m_failureCountAtBegin
        || sqlite3_get_autocommit(m_database->connection()) != 0;
}

void TransactionAutomator::commitOrRaise(const char* signature)
{
    // Whatever caught the failure, the operation that met it stopped half way, and the pass
    // holds its first half.
    if (hasFailedStatement()) {
        loseTransaction();
        throw DataLayerException(
            QString::fromLatin1(signature), QString::fromLatin1(kFailedStatementText));
    }
    try {
        m_database->exec(QStringLiteral("COMMIT"));
    } catch (const DataLayerException&) {
        loseTransaction();
        throw;
    }
    CommitGate::ofThisThread().transactionCommitted();
}

bool TransactionAutomator::rollBack()
{
    // Some failures (a deferred constraint, a busy file) leave the transaction open, others
    // end it in the library.
    if (sqlite3_get_autocommit(m_database->connection()) != 0) {
        return true;
    }
    try {
        m_database->exec(QStringLiteral("ROLLBACK"));
    } catch (const DataLayerException& exception) {
        qCritical() << "Cannot roll back a lost pass, opening the database again:"
                    << exception.toString();
        return false;
    }
    return sqlite3_get_autocommit(m_database->connection()) != 0;
}

void TransactionAutomator::loseTransaction()
{
    // Left open, the lost pass would be read back by every later read of this connection and
    // committed with the next pass.
    if (!rollBack()) {
        if (m_releaseStatements) {
            m_releaseStatements();
        }
        try {
            m_database->reopen();
        } catch (const DataLayerException& exception) {
            // The old connection stays, its transaction open: every later pass fails at its
            // BEGIN and is lost the same way, which tries again.
            qCritical() << exception.toString();
        }
    }
    ++m_lostTransactionCount;
    if (m_transactionLostHandler) {
        m_transactionLostHandler();
    }
    CommitGate::ofThisThread().transactionLost();
}

void TransactionAutomator::abandonTransaction()
{
    if (!m_commitTimer->isActive()) {
        return;
    }
    m_commitTimer->stop();
    loseTransaction();
}

void TransactionAutomator::forceCommitTransaction()
{
    if (!m_commitTimer->isActive()) {
        return;
    }
    m_commitTimer->stop();
    commitOrRaise("void storage_impl::TransactionAutomator::forceCommitTransaction()");
}

} // namespace storage_impl
