#pragma once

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
};

} // namespace storage_impl
