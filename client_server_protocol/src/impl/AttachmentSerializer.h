#pragma once

#include <QByteArray>

class Attachment;
class AttachmentSet;

namespace client_server_protocol_impl {

/// Writes attachments into the bytes of an argument list and reads them back. A null
/// attachment is zero bytes. A reader returns false, logging the reader's error text, and
/// leaves its output untouched when the bytes do not hold what it expects.
class AttachmentSerializer
{
public:
    static QByteArray toByteArray(const Attachment& attachment);
    static bool fromByteArray(const QByteArray& serializedAttachment, Attachment* attachment);
    /// One ByteArray element per attachment, in the set's order.
    static QByteArray toByteArray(const AttachmentSet& attachments);
    /// The attachments read are sorted by id, without duplicates.
    static bool fromByteArray(const QByteArray& serializedAttachments, AttachmentSet* attachments);
};

} // namespace client_server_protocol_impl
