#include "storage_cache/src/impl/text_message_cache/DiscussionChartCache.h"

#include "model/text_messages/src/TextMessage.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"
#include "storage/src/TextMessageDao.h"

#include <QDebug>
#include <QList>

#include <algorithm>

namespace storage_cache_impl {

DiscussionChartCache::DiscussionChartCache(TextMessageDao* textMessageDao)
    : m_textMessageDao(textMessageDao)
{ }

DiscussionChart DiscussionChartCache::discussionChartByRoomId(qint64 roomId)
{
    const auto it = m_roomIdToDiscussionChartMap.constFind(roomId);
    if (it != m_roomIdToDiscussionChartMap.cend()) {
        return *it;
    }
    const DiscussionChart chart = m_textMessageDao->discussionChartByRoomId(roomId);
    m_roomIdToDiscussionChartMap.insert(roomId, chart);
    return chart;
}

void DiscussionChartCache::onTextMessageInserted(const TextMessage& textMessage)
{
    const auto it = m_roomIdToDiscussionChartMap.find(textMessage.roomId());
    if (it != m_roomIdToDiscussionChartMap.end()) {
        it->onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(textMessage);
    }
}

void DiscussionChartCache::onTextMessageDeleted(const TextMessage& textMessage)
{
    const auto it = m_roomIdToDiscussionChartMap.find(textMessage.roomId());
    if (it != m_roomIdToDiscussionChartMap.end()) {
        it->onTextMessageDeleted_usedByDiscussionChartCacheOnly(textMessage);
    }
}

void DiscussionChartCache::onTextMessageUpdated(
    const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
{
    onTextMessageDeleted(oldTextMessage);
    onTextMessageInserted(newTextMessage);
}

void DiscussionChartCache::clear() { m_roomIdToDiscussionChartMap.clear(); }

qsizetype DiscussionChartCache::size() const { return m_roomIdToDiscussionChartMap.size(); }

QByteArray DiscussionChartCache::toByteArray() const
{
    // Ascending rooms, so that equal contents give equal snapshots.
    QList<qint64> roomIds = m_roomIdToDiscussionChartMap.keys();
    std::sort(roomIds.begin(), roomIds.end());
    ArgList args;
    for (const qint64 roomId : roomIds) {
        args.appendInt64(roomId);
        args.appendByteArray(m_roomIdToDiscussionChartMap.value(roomId).toByteArray());
    }
    return args.data();
}

bool DiscussionChartCache::fromByteArray(const QByteArray& bytes)
{
    ArgReader reader(bytes);
    QHash<qint64, DiscussionChart> charts;
    while (reader.hasNext()) {
        const qint64 roomId = reader.nextInt64();
        const QByteArray chartBytes = reader.nextByteArray();
        if (reader.hasError()) {
            break;
        }
        const DiscussionChart chart = DiscussionChart::fromByteArray(chartBytes);
        // A chart kept under another room's id would refuse every notice of that room and so
        // never change again.
        if (chart.isNull() || chart.roomId() != roomId) {
            return false;
        }
        charts.insert(roomId, chart);
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    m_roomIdToDiscussionChartMap = charts;
    return true;
}

} // namespace storage_cache_impl
