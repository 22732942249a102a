#include "storage_cache/src/impl/attachment_cache/AttachmentSummaryChecksumCache.h"

#include "storage_cache/src/impl/attachment_cache/AttachmentCache.h"

namespace storage_cache_impl {

AttachmentSummaryChecksumCache::AttachmentSummaryChecksumCache(AttachmentCache* attachmentCache)
    : m_attachmentCache(attachmentCache)
{ }

AttachmentSummaryChecksumCache::~AttachmentSummaryChecksumCache() = default;

EntityIdToLastModifiedMap AttachmentSummaryChecksumCache::idToLastModifiedMap(qint64 roomId)
{
    return m_attachmentCache->attachmentIdToLastModifiedMap(roomId);
}

} // namespace storage_cache_impl
