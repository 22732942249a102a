/*
 * Keeps a queue of local data items in the storage, here the read times of messages that are still
 * to be sent to the server. Scheduling splits the message ids into records and stores each one, a
 * reader fetches records by type, and deleting takes a record out again. Storing and deleting each
 * announce the record with an event.
 */
#include "engine/src/impl/LocalDataItemEngineImpl.h"

#include "engine/src/Engine.h"
#include "engine/src/LocalDataItemCreatedEngineEvent.h"
#include "engine/src/LocalDataItemDeletedEngineEvent.h"
#include "model/text_messages/src/LocalDataItem.h"
#include "model/text_messages/src/LocalDataItemDataType.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/LocalDataItemDao.h"
#include "storage/src/Storage.h"

#include <QMap>

namespace engine_impl {

namespace {

// Bounds the size of one record however many messages one call marks as read.
const qsizetype kTextMessageIdsPerRecord = 100;

} // namespace

LocalDataItemEngineImpl::LocalDataItemEngineImpl(Storage* storage, Engine* engine)
    : LocalDataItemEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

// All messages of one call get the same read time. An empty id set stores nothing and emits
// nothing.
void LocalDataItemEngineImpl::scheduleSendingTextMessagesReadTimestampsToServer(
    const FlatSet<qint64>& textMessageIds, qint64 readUtcMillis)
{
    LocalDataItemDao* dao = m_storage->localDataItemDao();
    const QList<qint64>& ids = textMessageIds.list();
    for (qsizetype first = 0; first < ids.size(); first += kTextMessageIdsPerRecord) {
        // The last record takes what is left: 250 ids give the ranges 0 to 100, 100 to 200 and 200
        // to 250, the end excluded, so three records and three events.
        const qsizetype end = qMin(first + kTextMessageIdsPerRecord, ids.size());
        QMap<qint64, qint64> readTimestamps;
        for (qsizetype i = first; i < end; ++i) {
            // The ids ascend, so the end is the right hint and each insertion costs constant time.
            readTimestamps.insert(readTimestamps.cend(), ids.at(i), readUtcMillis);
        }
        // The id is asked for in each pass, after the previous record has been stored.
        LocalDataItem item(
            dao->nextLocalDataItemId(), LocalDataItemDataType::TextMessagesReadTimestamps, {});
        item.setDataAsTextMessagesReadTimestamps(readTimestamps);
        dao->insertOrReplaceLocalDataItem(item);
        const LocalDataItemCreatedEngineEvent event(item);
        emit engineEvent(event);
    }
}

QList<LocalDataItem> LocalDataItemEngineImpl::localDataItemsByDataType(
    const LocalDataItemDataType& dataType, int limit)
{
    return m_storage->localDataItemDao()->selectLocalDataItemsByDataType(dataType, limit);
}

void LocalDataItemEngineImpl::deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    LocalDataItemDao* dao = m_storage->localDataItemDao();
    // Read before the deletion because the event carries the whole item. An unknown id ends the
    // call without an event.
    const LocalDataItem item = dao->findLocalDataItemByLocalDataItemId(localDataItemId);
    if (item.isNull())
        return;
    dao->deleteLocalDataItemByLocalDataItemId(localDataItemId);
    const LocalDataItemDeletedEngineEvent event(item);
    emit engineEvent(event);
}

} // namespace engine_impl
