#pragma once

#include <QHash>
#include <QSet>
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
    // The stored counter goes back with a lost pass, while the ids it handed out may already be
    // known outside the database (attachment files, clients): the highest id handed out per
    // entity type, whatever became of its pass. One entry per entity type with a counter.
    QHash<qint32, qint64> m_highestHandedOutIds;
    // The types whose stored counter is known to stand at their highest handed-out id plus one,
    // learnt while the pool's lost-transaction count was m_knownAtLostCount: their next id needs
    // no SELECT. A lost pass can take the stored counter back, or away, so it forgets them all.
    QSet<qint32> m_typesKnownStored;
    quint64 m_knownAtLostCount = 0;
};

} // namespace storage_impl
