#include "storage/src/impl/TransactionAutomator.h"

#include "foundation/misc/src/DataLayerException.h"
#include "storage/src/SQLiteDatabase.h"

#include <QDebug>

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
    // Started before the BEGIN, so that a failed BEGIN still gets its COMMIT attempt.
    m_commitTimer->start();
    m_database->exec(QStringLiteral("BEGIN TRANSACTION"));
}

void TransactionAutomator::commitTransaction() { m_database->exec(QStringLiteral("COMMIT")); }

void TransactionAutomator::forceCommitTransaction()
{
    if (!m_commitTimer->isActive()) {
        return;
    }
    m_commitTimer->stop();
    commitTransaction();
}

} // namespace storage_impl
