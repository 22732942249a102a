#pragma once

#include "model/media_attachments/src/Attachment.h"
#include "storage_cache/src/impl/SummaryChecksumMemo.h"

#include <QByteArray>

namespace storage_cache_impl {

class AttachmentCache;

/// The attachment summary checksums of rooms by page size, so that a client that asks again
/// while nothing changed in the room costs a hash look-up, and one that asks after a change
/// costs the pages the change fell in. Read from the storage in bounded steps through the owner;
/// not part of the cache snapshot.
class AttachmentSummaryChecksumCache
    : public SummaryChecksumMemo<Attachment, &Attachment::attachmentId>
{
public:
    /// The owner, not owned; asked only for the rows of a room in id order.
    explicit AttachmentSummaryChecksumCache(AttachmentCache* attachmentCache);
    ~AttachmentSummaryChecksumCache() override;

    QByteArray attachmentSummaryChecksum(qint64 roomId, qint64 pageSize)
    {
        return checksum(roomId, pageSize);
    }
    /// `ready` is called from a later turn of the event loop; see SummaryChecksumMemo.
    void attachmentSummaryChecksums(
        const QList<qint64>& roomIds, qint64 pageSize, QObject* context, Ready ready, Failed failed)
    {
        checksums(roomIds, pageSize, context, std::move(ready), std::move(failed));
    }
    /// `ready` is called from a later turn of the event loop; see SummaryChecksumMemo.
    void attachmentPages(
        qint64 roomId, qint64 pageSize, QObject* context, PagesReady ready, Failed failed)
    {
        pages(roomId, pageSize, context, std::move(ready), std::move(failed));
    }

    void onAttachmentInserted(const Attachment& attachment) { onInserted(attachment); }
    void onAttachmentDeleted(const Attachment& attachment) { onDeleted(attachment); }
    void onAttachmentUpdated(const Attachment& newAttachment, const Attachment& oldAttachment)
    {
        onUpdated(newAttachment, oldAttachment);
    }

private:
    EntityIdToLastModifiedMap entriesAfter(qint64 roomId, qint64 afterId, qint64 limit) override;

    AttachmentCache* const m_attachmentCache;
};

} // namespace storage_cache_impl
