#pragma once

#include "model/media_attachments/src/Attachment.h"
#include "storage_cache/src/impl/SummaryChecksumMemo.h"

#include <QByteArray>

namespace storage_cache_impl {

class AttachmentCache;

/// The attachment summary checksums of rooms by page size, so that a client that asks again
/// while nothing changed in the room costs a hash look-up. Computed from the owner's
/// id-to-last-modified maps; not part of the cache snapshot.
class AttachmentSummaryChecksumCache : public SummaryChecksumMemo<Attachment>
{
public:
    /// The owner, not owned; asked only for whole-room id-to-last-modified maps.
    explicit AttachmentSummaryChecksumCache(AttachmentCache* attachmentCache);
    ~AttachmentSummaryChecksumCache() override;

    QByteArray attachmentSummaryChecksum(qint64 roomId, qint64 pageSize)
    {
        return checksum(roomId, pageSize);
    }

    void onAttachmentInserted(const Attachment& attachment) { onInserted(attachment); }
    void onAttachmentDeleted(const Attachment& attachment) { onDeleted(attachment); }
    void onAttachmentUpdated(const Attachment& newAttachment, const Attachment& oldAttachment)
    {
        onUpdated(newAttachment, oldAttachment);
    }

private:
    EntityIdToLastModifiedMap idToLastModifiedMap(qint64 roomId) override;

    AttachmentCache* const m_attachmentCache;
};

} // namespace storage_cache_impl
