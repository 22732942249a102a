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
    // The stored counter goes back with a lost pass, while the ids it handed out may already be
    // known outside the database (attachment files, clients): the highest id handed out per
    // entity type, whatever became of its pass. One entry per entity type with a counter.
    QHash<qint32, qint64> m_highestHandedOutIds;
};

} // namespace storage_impl
