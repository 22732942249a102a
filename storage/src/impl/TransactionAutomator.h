#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class SQLiteDatabase;

namespace storage_impl {

/// Gathers the writes of one pass of the event loop into one transaction: the first write
/// begins it and a zero-interval single-shot timer commits it when the loop regains control.
/// An active timer is the only record of an open transaction. Main thread only.
///
/// A pass is lost, whole, when its COMMIT fails, when the application abandons it, or when
/// any of its statements failed, whoever caught the failure: it is rolled back instead of
/// committed, and nothing of it reaches the file.
class TransactionAutomator : public QObject
{
    Q_OBJECT

public:
    /// releaseStatements finalises every statement the caller keeps on the database; it runs
    /// before the database is opened again after a rollback that failed.
    explicit TransactionAutomator(
        SQLiteDatabase* database, std::function<void()> releaseStatements = {});
    ~TransactionAutomator() override;

    void ensureTransaction();
    /// Raises the COMMIT's DataLayerException to the caller, after telling the handler; a pass
    /// with a failed statement is lost and raises as well.
    void forceCommitTransaction();
    /// Ends the open transaction without a COMMIT, as a lost one (handler and gate told).
    void abandonTransaction();
    /// Called whenever a pass is lost: its writes are then gone from the file.
    void setTransactionLostHandler(std::function<void()> handler);
    /// How many passes have been lost so far: whatever was learnt of the file since a given
    /// count still holds while the count stays the same.
    quint64 lostTransactionCount() const { return m_lostTransactionCount; }

public slots:
    /// Never raises: a lost pass is logged and reported to the transaction-lost handler.
    void commitTransaction();

private:
    void commitOrRaise(const char* signature);
    bool hasFailedStatement() const;
    void loseTransaction();
    bool rollBack();

    SQLiteDatabase* m_database;
    std::function<void()> m_releaseStatements;
    std::function<void()> m_transactionLostHandler;
    quint64 m_lostTransactionCount = 0;
    quint64 m_failureCountAtBegin = 0;
    QTimer* m_commitTimer;
};

} // namespace storage_impl
