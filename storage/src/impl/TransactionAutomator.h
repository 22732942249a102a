#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class SQLiteDatabase;

namespace storage_impl {

/// Gathers the writes of one pass of the event loop into one transaction: the first write
/// begins it and a zero-interval single-shot timer commits it when the loop regains control.
/// An active timer is the only record of an open transaction. Main thread only.
class TransactionAutomator : public QObject
{
    Q_OBJECT

public:
    explicit TransactionAutomator(SQLiteDatabase* database);
    ~TransactionAutomator() override;

    void ensureTransaction();
    /// Raises the COMMIT's DataLayerException to the caller, after telling the handler.
    void forceCommitTransaction();
    /// Ends the open transaction without a COMMIT, as a lost one (handler and gate told).
    void abandonTransaction();
    /// Called whenever a COMMIT fails: the pass's writes are then gone from the file.
    void setTransactionLostHandler(std::function<void()> handler);
    /// How many COMMITs have failed so far: whatever was learnt of the file since a given count
    /// still holds while the count stays the same.
    quint64 lostTransactionCount() const { return m_lostTransactionCount; }

public slots:
    /// Never raises: a failed COMMIT is logged and reported to the transaction-lost handler.
    void commitTransaction();

private:
    void commitOrRaise();
    void loseTransaction();

    SQLiteDatabase* m_database;
    std::function<void()> m_transactionLostHandler;
    quint64 m_lostTransactionCount = 0;
    QTimer* m_commitTimer;
};

} // namespace storage_impl
