#include "storage_cache/src/impl/text_message_cache/TextMessageIdToLastModifiedCache.h"

#include "storage/src/TextMessageDao.h"

namespace storage_cache_impl {

TextMessageIdToLastModifiedCache::TextMessageIdToLastModifiedCache(TextMessageDao* textMessageDao)
    : m_textMessageDao(textMessageDao)
{ }

TextMessageIdToLastModifiedCache::~TextMessageIdToLastModifiedCache() = default;

EntityIdToLastModifiedMap TextMessageIdToLastModifiedCache::loadRoom(qint64 roomId)
{
    return m_textMessageDao->textMessageIdToLastModifiedMap(roomId);
}

EntityIdToLastModifiedMap TextMessageIdToLastModifiedCache::loadFirst(
    qint64 roomId, const EntityIdRange& range, qint64 limit)
{
    return m_textMessageDao->textMessageIdToLastModifiedMapFirst(roomId, range, limit);
}

} // namespace storage_cache_impl
