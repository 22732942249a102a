/*
 * Keeps attachments sorted by id and unique by sending each change through EntitySetAlgorithms,
 * which finds the id through the PrimaryKey specialisation.
 */
#include "model/media_attachments/src/AttachmentSet.h"

AttachmentSet::AttachmentSet(const QList<Attachment>& attachments)
    : m_attachments(attachments)
{
    // The given list may be unsorted and repeat ids; the work is done on the member's copy, so the
    // caller's list stays as it was.
    EntitySetAlgorithms::sortByPrimaryKeyAndRemoveDuplicates(&m_attachments);
}

void AttachmentSet::insert(const Attachment& attachment)
{
    EntitySetAlgorithms::sortedInsert(&m_attachments, attachment);
}

void AttachmentSet::insert(const AttachmentSet& attachmentSet)
{
    // A copy keeps the walk valid when a set is inserted into itself.
    const QList<Attachment> others = attachmentSet.m_attachments;
    for (const Attachment& attachment : others)
        insert(attachment);
}

Attachment AttachmentSet::findByAttachmentId(qint64 attachmentId) const
{
    const qsizetype index = EntitySetAlgorithms::indexOfPrimaryKey(m_attachments, attachmentId);
    // A negative index means that the id is absent.
    return index < 0 ? Attachment() : m_attachments.at(index);
}

FlatSet<qint64> AttachmentSet::attachmentIds() const
{
    FlatSet<qint64> result;
    for (const Attachment& attachment : m_attachments)
        result.insert(attachment.attachmentId());
    return result;
}
