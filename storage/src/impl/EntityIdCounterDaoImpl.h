#pragma once

#include <QHash>
#include <QtGlobal>

class EntityType;

namespace storage_impl {

class PreparedStatementPool;

/// Keeps ID_COUNTER and hands out ids per entity type, from 1, never reused.
class EntityIdCounterDaoImpl
{
public:
    explicit EntityIdCounterDaoImpl(PreparedStatementPool* pool);

    qint64 nextEntityId(const EntityType& entityType);

private:
    PreparedStatementPool* m_pool;
    struct Counter
    {
        // The stored counter goes back with a lost pass, while the ids it handed out may already
        // be known outside the database (attachment files, clients): the highest id handed out,
        // whatever became of its pass.
        qint64 highestHandedOutId = 0;
        // The pool's lost-transaction count when the stored counter was last known to stand at
        // highestHandedOutId + 1: while it is still the count, the next id needs no SELECT. A
        // lost pass can take the stored counter back, or away.
        quint64 knownStoredAtLostCount = 0;
    };
    // One entry per entity type that handed out an id.
    QHash<qint32, Counter> m_counters;
};

} // namespace storage_impl
