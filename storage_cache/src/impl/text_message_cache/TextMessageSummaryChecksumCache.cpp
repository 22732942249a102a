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
    return StorageCacheUtil::toByteArray(m_roomIdToPageSizeToChecksumMap);
}

bool TextMessageSummaryChecksumCache::fromByteArray(const QByteArray& bytes)
{
    return StorageCacheUtil::fromByteArray(bytes, &m_roomIdToPageSizeToChecksumMap);
}

EntityIdToLastModifiedMap TextMessageSummaryChecksumCache::idToLastModifiedMap(qint64 roomId)
{
    return m_textMessageCache->textMessageIdToLastModifiedMap(roomId);
}

} // namespace storage_cache_impl
