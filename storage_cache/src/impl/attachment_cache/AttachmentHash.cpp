/*
 * Answers attachment lookups from memory and loads from the storage what is missing. Two maps work
 * together: one holds attachments by id up to a limit, the other holds only the ids belonging to a
 * text message, so a repeated request by text message runs through the lookup by ids. Change
 * notices only remove entries, and the next read brings them back from the storage.
 */
#include "storage_cache/src/impl/attachment_cache/AttachmentHash.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "storage/src/AttachmentDao.h"

namespace storage_cache_impl {

AttachmentHash::AttachmentHash(AttachmentDao* attachmentDao)
    : m_attachmentDao(attachmentDao)
    , m_hash(kSizeLimit)
{ }

Attachment AttachmentHash::findAttachmentByAttachmentId(qint64 attachmentId)
{
    return cachedOrLoaded(&m_hash, attachmentId,
        [this](qint64 id) { return m_attachmentDao->findAttachmentByAttachmentId(id); });
}

AttachmentSet AttachmentHash::selectAttachmentsByAttachmentIds(const FlatSet<qint64>& attachmentIds)
{
    return AttachmentSet(allCachedOrLoaded(&m_hash, attachmentIds,
        [this](qint64 id) { return m_attachmentDao->findAttachmentByAttachmentId(id); }));
}

AttachmentSet AttachmentHash::selectAttachmentsByTextMessageId(qint64 textMessageId)
{
    const auto it = m_textMessageIdToAttachmentIdsMap.constFind(textMessageId);
    // The ids are known but their attachments may have been evicted: with ids {4, 9} recorded and
    // 9 gone, only 9 is loaded again.
    if (it != m_textMessageIdToAttachmentIdsMap.constEnd())
        return selectAttachmentsByAttachmentIds(it.value());
    const AttachmentSet attachments
        = m_attachmentDao->selectAttachmentsByTextMessageId(textMessageId);
    // An empty result is recorded too, so a text message without attachments is not queried again
    // until a notice or clear() drops its entry.
    m_textMessageIdToAttachmentIdsMap.insert(textMessageId, attachments.attachmentIds());
    for (const Attachment& attachment : attachments.attachments())
        m_hash.insert(attachment.attachmentId(), attachment);
    // Returned from the query's result and not from the hash, so the set is complete even if the
    // inserts evicted some of it.
    return attachments;
}

void AttachmentHash::onAttachmentInserted(const Attachment& attachment)
{
    // The same as a deletion: the text message's id set is read again on its next request.
    onAttachmentDeleted(attachment);
}

void AttachmentHash::onAttachmentDeleted(const Attachment& attachment)
{
    m_hash.remove(attachment.attachmentId());
    m_textMessageIdToAttachmentIdsMap.remove(attachment.textMessageId());
}

void AttachmentHash::onAttachmentUpdated(
    const Attachment& newAttachment, const Attachment& oldAttachment)
{
    onAttachmentDeleted(oldAttachment);
    onAttachmentInserted(newAttachment);
}

void AttachmentHash::clear()
{
    m_hash.clear();
    m_textMessageIdToAttachmentIdsMap.clear();
}

QString AttachmentHash::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_hash.size()"), m_hash.size());
    helper.append(QStringLiteral("m_textMessageIdToAttachmentIdsMap.size()"),
        static_cast<qint64>(m_textMessageIdToAttachmentIdsMap.size()));
    return helper.toString();
}

} // namespace storage_cache_impl
