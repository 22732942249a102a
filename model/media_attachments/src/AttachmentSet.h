#pragma once

#include "model/media_attachments/src/Attachment.h"
#include "model/users_rooms/src/EntitySetAlgorithms.h"
#include "serialization/src/FlatSet.h"

#include <QList>

template <> struct EntitySetAlgorithms::PrimaryKey<Attachment>
{
    qint64 operator()(const Attachment& attachment) const { return attachment.attachmentId(); }
};

/// Attachments in ascending order of id, at most one per id.
class AttachmentSet
{
public:
    AttachmentSet() = default;
    AttachmentSet(const QList<Attachment>& attachments);

    const QList<Attachment>& attachments() const { return m_attachments; }
    qsizetype size() const { return m_attachments.size(); }

    /// Inserts the attachment, or replaces the stored attachment of the same id whole.
    void insert(const Attachment& attachment);
    /// Inserts every attachment of the other set, in its order.
    void insert(const AttachmentSet& attachmentSet);
    /// The attachment with that id, or the null attachment.
    Attachment findByAttachmentId(qint64 attachmentId) const;
    FlatSet<qint64> attachmentIds() const;

private:
    QList<Attachment> m_attachments;
};
