#include "storage_cache/src/impl/text_message_cache/TextMessageSummaryChecksumCache.h"

#include "storage_cache/src/impl/StorageCacheUtil.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"

namespace storage_cache_impl {

TextMessageSummaryChecksumCache::TextMessageSummaryChecksumCache(TextMessageCache* textMessageCache)
    : m_textMessageCache(textMessageCache)
{ }

TextMessageSummaryChecksumCache::~TextMessageSummaryChecksumCache() = default;

QByteArray TextMessageSummaryChecksumCache::toByteArray() const
{
    // Each room's page sizes are written most recently used first, so that a restore keeps the
    // same ones in the same order.
    QHash<qint64, QByteArray> roomIdToPageSizeChecksumBytes;
    for (auto it = m_roomIdToPageSizeToChecksumMap.cbegin();
         it != m_roomIdToPageSizeToChecksumMap.cend(); ++it)
        roomIdToPageSizeChecksumBytes.insert(
            it.key(), StorageCacheUtil::entriesToByteArray(it.value()));
    return StorageCacheUtil::toByteArray(roomIdToPageSizeChecksumBytes);
}

bool TextMessageSummaryChecksumCache::fromByteArray(const QByteArray& bytes)
{
    QHash<qint64, QByteArray> roomIdToPageSizeChecksumBytes;
    if (!StorageCacheUtil::fromByteArray(bytes, &roomIdToPageSizeChecksumBytes))
        return false;
    RoomIdToPageSizeToChecksumMap restored;
    for (auto it = roomIdToPageSizeChecksumBytes.cbegin();
         it != roomIdToPageSizeChecksumBytes.cend(); ++it) {
        StorageCacheUtil::Entries entries;
        if (!StorageCacheUtil::entriesFromByteArray(it.value(), &entries))
            return false;
        PageSizeChecksums& pageSizeChecksums = restored[it.key()];
        // From the least recently used up, so that the bound keeps the most recent ones and the
        // first of a repeated page size wins.
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
            remember(&pageSizeChecksums, entry->first, entry->second);
    }
    m_roomIdToPageSizeToChecksumMap.swap(restored);
    return true;
}

EntityIdToLastModifiedMap TextMessageSummaryChecksumCache::idToLastModifiedMap(qint64 roomId)
{
    return m_textMessageCache->textMessageIdToLastModifiedMap(roomId);
}

} // namespace storage_cache_impl
