/*
 * Puts three in-memory caches in front of the attachment storage and keeps them in step with it.
 * Reads go to the cache that holds the answer or straight to the storage. A single write goes to
 * the storage first and is then announced to the caches in turn, so a write that raises leaves
 * them as they were. Bulk deletions empty the caches before touching the storage. The checksum
 * cache gets its rows back through this object, which reads them from the storage and not from
 * another cache.
 */
#include "storage_cache/src/impl/attachment_cache/AttachmentCache.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"

#include <QDebug>

namespace storage_cache_impl {

// The checksum cache is handed this object while it is still being built; that works because its
// constructor only stores the pointer and calls nothing on it.
AttachmentCache::AttachmentCache(AttachmentDao* attachmentDao, const StorageCacheBounds& bounds)
    : m_attachmentDao(attachmentDao)
    , m_attachmentHash(attachmentDao)
    , m_attachmentIdToLastModifiedCache(attachmentDao)
    , m_attachmentSummaryChecksumCache(this)
{
    // Only the two per-room caches take a bound from outside; the hash has its own fixed limit of
    // 1024 attachments.
    m_attachmentIdToLastModifiedCache.setBound(bounds.idToLastModifiedMaps);
    m_attachmentSummaryChecksumCache.setBound(bounds.summaryChecksums);
}

AttachmentCache::~AttachmentCache() = default;

// Works by matching names: the generic lambdas passed in need every member to offer the same
// notice methods and clear(). A further cache that is not visited here would get neither notices
// nor clear() and would go stale.
template <typename Visit> void AttachmentCache::forEachMember(Visit&& visit)
{
    visit(m_attachmentHash);
    visit(m_attachmentIdToLastModifiedCache);
    visit(m_attachmentSummaryChecksumCache);
}

qint64 AttachmentCache::nextAttachmentId() { return m_attachmentDao->nextAttachmentId(); }

void AttachmentCache::insertAttachment(const Attachment& attachment)
{
    m_attachmentDao->insertAttachment(attachment);
    forEachMember([&](auto& member) { member.onAttachmentInserted(attachment); });
}

void AttachmentCache::updateAttachment(const Attachment& attachment)
{
    // Read before the write, since afterwards the storage would return the new state. The old
    // state tells the caches which entries to drop: if an attachment moves from text message 5 to
    // 8, the id sets of both must go.
    const Attachment oldAttachment
        = m_attachmentDao->findAttachmentByAttachmentId(attachment.attachmentId());
    if (oldAttachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId" << attachment.attachmentId();
        return;
    }
    m_attachmentDao->updateAttachment(attachment);
    forEachMember([&](auto& member) { member.onAttachmentUpdated(attachment, oldAttachment); });
}

void AttachmentCache::deleteAttachmentByAttachmentId(qint64 attachmentId)
{
    // The notices need the whole stored attachment, not only its id.
    const Attachment attachment = findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull())
        return;
    // The lookup above may have just put the attachment into the hash; the notice after the
    // deletion takes it out again.
    m_attachmentDao->deleteAttachmentByAttachmentId(attachmentId);
    forEachMember([&](auto& member) { member.onAttachmentDeleted(attachment); });
}

// The bulk deletions do not follow the rows one by one: every member cache starts over and
// fills again on demand. Clearing first leaves nothing stale should the storage raise.

void AttachmentCache::deleteAttachmentsByRoomId(qint64 roomId)
{
    clear();
    m_attachmentDao->deleteAttachmentsByRoomId(roomId);
}

void AttachmentCache::deleteAttachmentsByTextMessageId(qint64 textMessageId)
{
    clear();
    m_attachmentDao->deleteAttachmentsByTextMessageId(textMessageId);
}

void AttachmentCache::deleteAttachmentsByUserId(qint64 userId)
{
    clear();
    m_attachmentDao->deleteAttachmentsByUserId(userId);
}

Attachment AttachmentCache::findAttachmentByAttachmentId(qint64 attachmentId)
{
    return m_attachmentHash.findAttachmentByAttachmentId(attachmentId);
}

AttachmentSet AttachmentCache::selectAttachmentsByTextMessageId(qint64 textMessageId)
{
    return m_attachmentHash.selectAttachmentsByTextMessageId(textMessageId);
}

AttachmentSet AttachmentCache::selectAttachmentsByAttachmentIds(
    const FlatSet<qint64>& attachmentIds)
{
    return m_attachmentHash.selectAttachmentsByAttachmentIds(attachmentIds);
}

EntityIdToLastModifiedMap AttachmentCache::attachmentIdToLastModifiedMap(qint64 roomId)
{
    return m_attachmentIdToLastModifiedCache.attachmentIdToLastModifiedMap(roomId);
}

EntityIdToLastModifiedMap AttachmentCache::attachmentIdToLastModifiedMap(
    qint64 roomId, const EntityIdRange& range)
{
    return m_attachmentIdToLastModifiedCache.attachmentIdToLastModifiedMap(roomId, range);
}

FlatSet<qint64> AttachmentCache::attachmentIdsByUserId(qint64 userId)
{
    // Not cached here, so each call is passed to the storage.
    return m_attachmentDao->attachmentIdsByUserId(userId);
}

QByteArray AttachmentCache::attachmentSummaryChecksum(qint64 roomId, int pageSize)
{
    return m_attachmentSummaryChecksumCache.attachmentSummaryChecksum(
        roomId, static_cast<qint64>(pageSize));
}

void AttachmentCache::attachmentSummaryChecksums(const QList<qint64>& roomIds, int pageSize,
    QObject* context, std::function<void(const QHash<qint64, QByteArray>&)> ready,
    std::function<void()> failed)
{
    m_attachmentSummaryChecksumCache.attachmentSummaryChecksums(
        roomIds, static_cast<qint64>(pageSize), context, std::move(ready), std::move(failed));
}

void AttachmentCache::attachmentPages(qint64 roomId, int pageSize, QObject* context,
    std::function<void(const EntityPageList&, qint64)> ready, std::function<void()> failed)
{
    m_attachmentSummaryChecksumCache.attachmentPages(
        roomId, static_cast<qint64>(pageSize), context, std::move(ready), std::move(failed));
}

EntityIdToLastModifiedMap AttachmentCache::attachmentIdToLastModifiedMapFirst(
    qint64 roomId, const EntityIdRange& range, qint64 limit)
{
    // Bypasses the id-to-last-modified cache even when the room is loaded there, and leaves
    // nothing behind in it.
    return m_attachmentDao->attachmentIdToLastModifiedMapFirst(roomId, range, limit);
}

void AttachmentCache::attachmentIdToLastModifiedMapInSteps(qint64 roomId,
    const EntityIdRange& range, qint64 limit, QObject* context,
    std::function<void(EntityIdToLastModifiedMap)> ready, std::function<void()> failed)
{
    m_attachmentIdToLastModifiedCache.attachmentIdToLastModifiedMapInSteps(
        roomId, range, limit, context, std::move(ready), std::move(failed));
}

EntityIdToLastModifiedMap AttachmentCache::attachmentIdToLastModifiedMapAfter(
    qint64 roomId, qint64 afterId, qint64 limit)
{
    // Serves as the checksum cache's row source: it calls back here for the rows of a room that
    // follow a given id.
    return m_attachmentDao->attachmentIdToLastModifiedMapAfter(roomId, afterId, limit);
}

qint64 AttachmentCache::attachmentCount() { return m_attachmentDao->attachmentCount(); }

void AttachmentCache::clear()
{
    // Touches memory only; the storage keeps its rows.
    forEachMember([](auto& member) { member.clear(); });
}

QString AttachmentCache::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_attachmentHash.toString()"), m_attachmentHash.toString());
    helper.append(QStringLiteral("m_attachmentIdToLastModifiedCache.size()"),
        m_attachmentIdToLastModifiedCache.size());
    helper.append(QStringLiteral("m_attachmentSummaryChecksumCache.size()"),
        m_attachmentSummaryChecksumCache.size());
    return helper.toString();
}

} // namespace storage_cache_impl
