#include "storage_cache/src/impl/text_message_cache/DiscussionChartCache.h"

#include "model/text_messages/src/TextMessage.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"
#include "storage/src/TextMessageDao.h"

#include <QDebug>
#include <QList>

#include <utility>

namespace storage_cache_impl {

namespace {

/// An ordered-map node per message and per discussion, with the id sets' share.
qint64 bytesOf(const DiscussionChart& chart)
{
    return 256 + 72 * chart.textMessageIdToCreatedUtcMillisMap().size()
        + 16 * chart.topLevelTextMessageIds().size() + 72 * chart.topLevelToChildrenMap().size();
}

} // namespace

DiscussionChartCache::DiscussionChartCache(TextMessageDao* textMessageDao)
    : m_textMessageDao(textMessageDao)
    , m_roomIdToDiscussionChartMap(StorageCacheBound {})
{ }

DiscussionChart DiscussionChartCache::discussionChartByRoomId(qint64 roomId)
{
    if (const DiscussionChart* chart = m_roomIdToDiscussionChartMap.find(roomId)) {
        return *chart;
    }
    const DiscussionChart chart = m_textMessageDao->discussionChartByRoomId(roomId);
    m_roomIdToDiscussionChartMap.insert(roomId, chart, bytesOf(chart));
    return chart;
}

void DiscussionChartCache::onTextMessageInserted(const TextMessage& textMessage)
{
    if (DiscussionChart* chart = m_roomIdToDiscussionChartMap.peek(textMessage.roomId())) {
        chart->onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(textMessage);
        m_roomIdToDiscussionChartMap.setBytes(textMessage.roomId(), bytesOf(*chart));
    }
}

void DiscussionChartCache::onTextMessageDeleted(const TextMessage& textMessage)
{
    if (DiscussionChart* chart = m_roomIdToDiscussionChartMap.peek(textMessage.roomId())) {
        chart->onTextMessageDeleted_usedByDiscussionChartCacheOnly(textMessage);
        m_roomIdToDiscussionChartMap.setBytes(textMessage.roomId(), bytesOf(*chart));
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
    // Most recently used first, so that a restore keeps the same rooms in the same order.
    ArgList args;
    m_roomIdToDiscussionChartMap.forEach([&args](qint64 roomId, const DiscussionChart& chart) {
        args.appendInt64(roomId);
        args.appendByteArray(chart.toByteArray());
    });
    return args.data();
}

bool DiscussionChartCache::fromByteArray(const QByteArray& bytes)
{
    ArgReader reader(bytes);
    QList<std::pair<qint64, DiscussionChart>> charts;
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
        charts.append({ roomId, chart });
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    // From the least recently used up: the bound then keeps the most recent ones, and of a room
    // given twice the later pair wins as the earlier one is inserted over.
    m_roomIdToDiscussionChartMap.clear();
    for (auto it = charts.crbegin(); it != charts.crend(); ++it) {
        if (!m_roomIdToDiscussionChartMap.contains(it->first))
            m_roomIdToDiscussionChartMap.insert(it->first, it->second, bytesOf(it->second));
    }
    return true;
}

} // namespace storage_cache_impl
