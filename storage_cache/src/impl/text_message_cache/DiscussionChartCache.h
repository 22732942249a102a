#pragma once

#include "model/text_messages/src/DiscussionChart.h"
#include "storage_cache/src/impl/LruCache.h"

#include <QByteArray>
#include <QtGlobal>

class TextMessage;
class TextMessageDao;

namespace storage_cache_impl {

/// The discussion chart of every room asked for (or restored from the snapshot), read from the
/// storage once and then brought up to date in place from the text message cache's notices.
/// Every cached chart is non-null and belongs to the room it is kept under. The rooms kept are
/// bounded (by rooms and by an estimate of their charts' memory), the least recently asked for
/// going first, and so is the snapshot, which holds what the cache holds.
///
/// The text-message DAO must be the storage's own and is not owned. Main thread only; storage
/// failures raise DataLayerException, with nothing cached.
class DiscussionChartCache
{
public:
    explicit DiscussionChartCache(TextMessageDao* textMessageDao);
    DiscussionChartCache(const DiscussionChartCache&) = delete;
    DiscussionChartCache& operator=(const DiscussionChartCache&) = delete;

    DiscussionChart discussionChartByRoomId(qint64 roomId);

    /// A room that is not cached is not loaded.
    void onTextMessageInserted(const TextMessage& textMessage);
    /// The message as it was before the deletion.
    void onTextMessageDeleted(const TextMessage& textMessage);
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage);

    void clear();
    /// The number of cached rooms.
    qsizetype size() const;
    qint64 bytes() const { return m_roomIdToDiscussionChartMap.bytes(); }
    void setBound(const StorageCacheBound& bound) { m_roomIdToDiscussionChartMap.setBound(bound); }

    /// Pairs of an Int64 room id and a ByteArray holding the room's chart bytes.
    QByteArray toByteArray() const;
    /// All or nothing: the whole index is replaced only when every pair reads. The pairs come
    /// most recently used first; beyond the bound the later ones are left out.
    bool fromByteArray(const QByteArray& bytes);

private:
    TextMessageDao* m_textMessageDao;
    LruCache<qint64, DiscussionChart> m_roomIdToDiscussionChartMap;
};

} // namespace storage_cache_impl
