#pragma once

#include <QObject>
#include <QTimer>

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
    void forceCommitTransaction();

public slots:
    void commitTransaction();

private:
    SQLiteDatabase* m_database;
    QTimer* m_commitTimer;
};

} // namespace storage_impl
