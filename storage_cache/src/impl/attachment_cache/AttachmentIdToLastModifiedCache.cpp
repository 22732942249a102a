/*
 * Supplies the storage reads with which the per-room index it derives from fills itself: a whole
 * room, or a limited number of entries within an id range. Both go to the storage's own object, so
 * no cached value is fed back into the index.
 */
#include "storage_cache/src/impl/attachment_cache/AttachmentIdToLastModifiedCache.h"

#include "storage/src/AttachmentDao.h"

namespace storage_cache_impl {

AttachmentIdToLastModifiedCache::AttachmentIdToLastModifiedCache(AttachmentDao* attachmentDao)
    : m_attachmentDao(attachmentDao)
{ }

AttachmentIdToLastModifiedCache::~AttachmentIdToLastModifiedCache() = default;

EntityIdToLastModifiedMap AttachmentIdToLastModifiedCache::loadRoom(qint64 roomId)
{
    return m_attachmentDao->attachmentIdToLastModifiedMap(roomId);
}

EntityIdToLastModifiedMap AttachmentIdToLastModifiedCache::loadFirst(
    qint64 roomId, const EntityIdRange& range, qint64 limit)
{
    return m_attachmentDao->attachmentIdToLastModifiedMapFirst(roomId, range, limit);
}

} // namespace storage_cache_impl
