#pragma once

#include "storage/src/AttachmentDao.h"
#include "storage_cache/src/impl/attachment_cache/AttachmentHash.h"
#include "storage_cache/src/impl/attachment_cache/AttachmentIdToLastModifiedCache.h"
#include "storage_cache/src/impl/attachment_cache/AttachmentSummaryChecksumCache.h"

#include <QByteArray>
#include <QString>

namespace storage_cache_impl {

/// The attachment data-access object of the caching layer. Single attachments, sets by id and
/// the attachments of a text message come from a bounded cache of recently used attachments,
/// the id-to-last-modified maps and summary checksums from two derived caches, everything else
/// straight from the storage. Every change is written to the storage first and then told to the
/// three member caches in a fixed order; the bulk deletions clear them all instead.
///
/// Main thread only. Whatever the storage raises (DataLayerException) passes through unchanged.
class AttachmentCache : public AttachmentDao
{
public:
    /// The storage's own object, not owned; the bounds of the per-room caches.
    explicit AttachmentCache(AttachmentDao* attachmentDao, const StorageCacheBounds& bounds = {});
    ~AttachmentCache() override;
    AttachmentCache(const AttachmentCache&) = delete;
    AttachmentCache& operator=(const AttachmentCache&) = delete;

    qint64 nextAttachmentId() override;
    /// Passed on unchecked.
    void insertAttachment(const Attachment& attachment) override;
    /// Refused with a critical log line when the id is not stored.
    void updateAttachment(const Attachment& attachment) override;
    /// An id that is not stored is ignored without a log line.
    void deleteAttachmentByAttachmentId(qint64 attachmentId) override;
    void deleteAttachmentsByRoomId(qint64 roomId) override;
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) override;
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) override;
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64>& attachmentIds) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& range) override;
    FlatSet<qint64> attachmentIdsByUserId(qint64 userId) override;
    void deleteAttachmentsByTextMessageId(qint64 textMessageId) override;
    void deleteAttachmentsByUserId(qint64 userId) override;
    QByteArray attachmentSummaryChecksum(qint64 roomId, int pageSize) override;
    /// Computed in bounded steps over later turns of the event loop where not known.
    void attachmentSummaryChecksums(const QList<qint64>& roomIds, int pageSize, QObject* context,
        std::function<void(const QHash<qint64, QByteArray>&)> ready,
        std::function<void()> failed) override;
    /// Kept with the summary checksums, in the same bounded steps.
    void attachmentPages(qint64 roomId, int pageSize, QObject* context,
        std::function<void(const EntityPageList&, qint64)> ready,
        std::function<void()> failed) override;
    /// Straight from the storage.
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit) override;
    /// Straight from the storage: the room index leads to the range alone.
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& range, qint64 limit) override;
    /// Read in bounded steps over later turns of the event loop.
    void attachmentIdToLastModifiedMapInSteps(qint64 roomId, const EntityIdRange& range,
        qint64 limit, QObject* context, std::function<void(EntityIdToLastModifiedMap)> ready,
        std::function<void()> failed) override;
    qint64 attachmentCount() override;

    /// Empties the three member caches; they fill again on demand.
    void clear();
    QString toString() const;

    const AttachmentHash& attachmentHash() const { return m_attachmentHash; }
    AttachmentIdToLastModifiedCache& attachmentIdToLastModifiedCache()
    {
        return m_attachmentIdToLastModifiedCache;
    }

private:
    /// Visits the member caches in the one order in which every change notice reaches them.
    template <typename Visit> void forEachMember(Visit&& visit);

    AttachmentDao* const m_attachmentDao;
    AttachmentHash m_attachmentHash;
    AttachmentIdToLastModifiedCache m_attachmentIdToLastModifiedCache;
    AttachmentSummaryChecksumCache m_attachmentSummaryChecksumCache;
};

} // namespace storage_cache_impl
