/*
 * Feeds the checksum computation with the rows of a room by asking the owning attachment cache,
 * which passes the request straight to the storage. The rows therefore reflect the stored state
 * and not the id-to-last-modified cache.
 */
#include "storage_cache/src/impl/attachment_cache/AttachmentSummaryChecksumCache.h"

#include "storage_cache/src/impl/attachment_cache/AttachmentCache.h"

namespace storage_cache_impl {

AttachmentSummaryChecksumCache::AttachmentSummaryChecksumCache(AttachmentCache* attachmentCache)
    : m_attachmentCache(attachmentCache)
{ }

AttachmentSummaryChecksumCache::~AttachmentSummaryChecksumCache() = default;

EntityIdToLastModifiedMap AttachmentSummaryChecksumCache::entriesAfter(
    qint64 roomId, qint64 afterId, qint64 limit)
{
    return m_attachmentCache->attachmentIdToLastModifiedMapAfter(roomId, afterId, limit);
}

} // namespace storage_cache_impl
