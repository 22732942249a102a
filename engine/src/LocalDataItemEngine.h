#pragma once

#include <QList>
#include <QObject>
#include <QtGlobal>

class LocalDataItem;
class LocalDataItemDataType;
template <typename T> class FlatSet;

/// The system's own typed records; here the read times of text messages, stored in batches.
/// Main thread only; reports no failures of its own.
class LocalDataItemEngine : public QObject
{
public:
    explicit LocalDataItemEngine(QObject* parent);

    /// One record per started 100 ids, in ascending id order; an empty set stores nothing.
    virtual void scheduleSendingTextMessagesReadTimestampsToServer(
        const FlatSet<qint64>& textMessageIds, qint64 readUtcMillis)
        = 0;
    /// Ascending id order; a limit of -1 gives all.
    virtual QList<LocalDataItem> localDataItemsByDataType(
        const LocalDataItemDataType& dataType, int limit)
        = 0;
    /// An unknown id is a silent no-op.
    virtual void deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId) = 0;
};
