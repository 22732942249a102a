/*
 * Hands out increasing ids per entity type, keeping the next id in ID_COUNTER and the highest one
 * already given in memory. A call picks an id above both, stores that id plus one, and then
 * remembers it. The pool's lost-transaction count decides whether memory alone is enough or the
 * row must be read again.
 */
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
    // Read before any statement runs: should a transaction be lost during this call, the
    // remembered count is already out of date and the next call selects again.
    const quint64 lostCount = m_pool->lostTransactionCount();
    const auto known = m_counters.constFind(type);
    const qint64 aboveHandedOut = known == m_counters.cend() ? 1 : known->highestHandedOutId + 1;
    qint64 nextEntityId = aboveHandedOut;
    // A type known stored needs no SELECT, which would read aboveHandedOut: every id of it was
    // handed out here, and each one's UPDATE stands in the file or in the open transaction.
    bool isStored = known != m_counters.cend() && known->knownStoredAtLostCount == lostCount;
    if (!isStored) {
        SQLiteStatementWrapper select(m_pool->preparedStatement(
            "SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = ?"));
        select.bind(type);
        if (select.nextRow()) {
            // After a lost pass the row may say 5 while 7 was already handed out; the larger
            // value, 8, is used and 9 is stored.
            nextEntityId = qMax(select.nextInt64(), aboveHandedOut);
            isStored = true;
        }
    }
    if (isStored) {
        SQLiteStatementWrapper update(m_pool->preparedStatement(
            "UPDATE ID_COUNTER SET NEXT_ENTITY_ID = ? WHERE ENTITY_TYPE = ?"));
        update.bind(qint64(nextEntityId + 1));
        update.bind(type);
        update.exec();
    } else {
        // Reached for a type's first id, which is 1 with 2 stored, and also when a lost pass took
        // the row away: after id 3 this gives 4 and stores 5.
        SQLiteStatementWrapper insert(
            m_pool->preparedStatement("INSERT INTO ID_COUNTER VALUES (?, ?)"));
        insert.bind(type);
        insert.bind(qint64(nextEntityId + 1));
        insert.exec();
    }
    m_counters.insert(type, Counter { nextEntityId, lostCount });
    return nextEntityId;
}

} // namespace storage_impl
