#include "storage/src/impl/EntityIdCounterDaoImpl.h"

#include "model/users_rooms/src/EntityType.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/PreparedStatementPool.h"

namespace storage_impl {

EntityIdCounterDaoImpl::EntityIdCounterDaoImpl(PreparedStatementPool* pool)
    : m_pool(pool)
{
    m_pool->database()->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ID_COUNTER (ENTITY_TYPE "
                                            "INTEGER PRIMARY KEY, NEXT_ENTITY_ID INTEGER)"));
}

qint64 EntityIdCounterDaoImpl::nextEntityId(const EntityType& entityType)
{
    const qint32 type = entityType.value();
    const auto handedOut = m_highestHandedOutIds.constFind(type);
    const qint64 aboveHandedOut = handedOut == m_highestHandedOutIds.cend() ? 1 : *handedOut + 1;
    SQLiteStatementWrapper select(
        m_pool->preparedStatement("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = ?"));
    select.bind(type);
    qint64 nextEntityId = 0;
    if (select.nextRow()) {
        nextEntityId = qMax(select.nextInt64(), aboveHandedOut);
        SQLiteStatementWrapper update(m_pool->preparedStatement(
            "UPDATE ID_COUNTER SET NEXT_ENTITY_ID = ? WHERE ENTITY_TYPE = ?"));
        update.bind(qint64(nextEntityId + 1));
        update.bind(type);
        update.exec();
    } else {
        nextEntityId = aboveHandedOut;
        SQLiteStatementWrapper insert(
            m_pool->preparedStatement("INSERT INTO ID_COUNTER VALUES (?, ?)"));
        insert.bind(type);
        insert.bind(qint64(nextEntityId + 1));
        insert.exec();
    }
    m_highestHandedOutIds.insert(type, nextEntityId);
    return nextEntityId;
}

} // namespace storage_impl
