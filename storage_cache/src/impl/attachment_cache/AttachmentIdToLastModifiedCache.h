#pragma once

#include "model/media_attachments/src/Attachment.h"
#include "storage_cache/src/impl/EntityIdToLastModifiedIndex.h"

class AttachmentDao;

namespace storage_cache_impl {

/// Per room, the map from attachment id to last-modified time, served from memory once the room
/// was loaded. Owned by the attachment cache, which reports every single-attachment change after
/// the storage carried it out and clears the index before every bulk deletion.
class AttachmentIdToLastModifiedCache
    : public EntityIdToLastModifiedIndex<Attachment, &Attachment::attachmentId>
{
public:
    /// The storage's own data-access object, not owned.
    explicit AttachmentIdToLastModifiedCache(AttachmentDao* attachmentDao);
    ~AttachmentIdToLastModifiedCache() override;

    /// A copy of the room's whole map; it does not follow later changes.
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId)
    {
        return wholeMap(roomId);
    }
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& attachmentIdRange)
    {
        return mapInRange(roomId, attachmentIdRange);
    }
    EntityIdToLastModifiedMap* getOrCreateAttachmentIdToLastModifiedMap(qint64 roomId)
    {
        return getOrCreateMap(roomId);
    }

    /// The lowest `limit` entries of the room within the range, given to `ready` from a later
    /// turn of the event loop; see EntityIdToLastModifiedIndex::firstInSteps().
    void attachmentIdToLastModifiedMapInSteps(qint64 roomId, const EntityIdRange& range,
        qint64 limit, QObject* context, RangeReady ready, Failed failed)
    {
        firstInSteps(roomId, range, limit, context, std::move(ready), std::move(failed));
    }

    void onAttachmentInserted(const Attachment& attachment) { onInserted(attachment); }
    void onAttachmentDeleted(const Attachment& attachment) { onDeleted(attachment); }
    void onAttachmentUpdated(const Attachment& newAttachment, const Attachment& oldAttachment)
    {
        onUpdated(newAttachment, oldAttachment);
    }

private:
    EntityIdToLastModifiedMap loadRoom(qint64 roomId) override;
    EntityIdToLastModifiedMap loadFirst(
        qint64 roomId, const EntityIdRange& range, qint64 limit) override;

    AttachmentDao* const m_attachmentDao;
};

} // namespace storage_cache_impl
