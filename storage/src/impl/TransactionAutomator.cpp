#include "storage/src/impl/TransactionAutomator.h"

#include "foundation/commit_gate/src/CommitGate.h"
#include "foundation/misc/src/DataLayerException.h"
#include "storage/src/SQLiteDatabase.h"

#include <QDebug>

#include <sqlite3.h>

#include <utility>

namespace storage_impl {

TransactionAutomator::TransactionAutomator(SQLiteDatabase* database)
    : m_database(database)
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
        return;
    }
    // Started before the BEGIN, so that a failed BEGIN still gets its COMMIT attempt (and the
    // gate its end of the pass).
    m_commitTimer->start();
    CommitGate::ofThisThread().transactionBegun();
    m_database->exec(QStringLiteral("BEGIN TRANSACTION"));
}

void TransactionAutomator::setTransactionLostHandler(std::function<void()> handler)
{
    m_transactionLostHandler = std::move(handler);
}

void TransactionAutomator::commitTransaction()
{
    // Reached from the event loop, which an exception must not cross. A transaction that SQLite
    // rolled back by itself fails here too, with no transaction active.
    try {
        commitOrRaise();
    } catch (const DataLayerException& exception) {
        qCritical() << exception.toString();
    }
}

void TransactionAutomator::commitOrRaise()
{
    try {
        m_database->exec(QStringLiteral("COMMIT"));
    } catch (const DataLayerException&) {
        loseTransaction();
        throw;
    }
    CommitGate::ofThisThread().transactionCommitted();
}

void TransactionAutomator::loseTransaction()
{
    // Some failures (a deferred constraint, a busy file) leave the transaction open: end it, so
    // that the file holds what a lost pass means and the next pass can begin its own.
    if (sqlite3_get_autocommit(m_database->connection()) == 0) {
        sqlite3_exec(m_database->connection(), "ROLLBACK", nullptr, nullptr, nullptr);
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
    commitOrRaise();
}

} // namespace storage_impl
