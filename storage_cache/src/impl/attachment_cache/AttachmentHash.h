#pragma once

#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "serialization/src/FlatSet.h"
#include "storage_cache/src/impl/ExpiringCache.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

class AttachmentDao;

namespace storage_cache_impl {

/// The most recently used attachments by id, as the storage returned them, and for each text
/// message whose attachments were asked for the ids of its attachments, in front of the
/// storage's own data-access object. A write never puts its value here: the notices drop the
/// attachment and its text message's id set. Main thread only.
class AttachmentHash
{
public:
    static constexpr qint64 kSizeLimit = 1024;

    /// The storage's own data-access object, not owned.
    explicit AttachmentHash(AttachmentDao* attachmentDao);
    AttachmentHash(const AttachmentHash&) = delete;
    AttachmentHash& operator=(const AttachmentHash&) = delete;

    /// The null attachment when the storage has no such attachment; that result is not cached.
    Attachment findAttachmentByAttachmentId(qint64 attachmentId);
    /// One storage lookup per id that is not cached; ids that exist nowhere are left out.
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64>& attachmentIds);
    /// One storage query the first time for a text message; afterwards only the attachments
    /// evicted from the cache cost one lookup each.
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId);

    void onAttachmentInserted(const Attachment& attachment);
    void onAttachmentDeleted(const Attachment& attachment);
    /// Forgets the id sets of both text messages when the attachment moved.
    void onAttachmentUpdated(const Attachment& newAttachment, const Attachment& oldAttachment);
    void clear();

    /// The number of cached attachments.
    qint64 size() const { return m_hash.size(); }
    /// Whether the attachment is cached; leaves the recency order alone.
    bool contains(qint64 attachmentId) const { return m_hash.contains(attachmentId); }
    /// Whether the text message's attachment ids are recorded.
    bool containsTextMessageId(qint64 textMessageId) const
    {
        return m_textMessageIdToAttachmentIdsMap.contains(textMessageId);
    }
    QString toString() const;

private:
    AttachmentDao* const m_attachmentDao;
    ExpiringCache<Attachment> m_hash;
    // Unbounded: one entry per text message asked for, possibly an empty set.
    QHash<qint64, FlatSet<qint64>> m_textMessageIdToAttachmentIdsMap;
};

} // namespace storage_cache_impl
