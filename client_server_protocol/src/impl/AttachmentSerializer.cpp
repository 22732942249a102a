/*
 * Supplies the element order of an attachment to the shared entity serializer, which handles null
 * entities, read errors and lists. The writer and the reader below list the same ten elements and
 * must change together. Sets are built on the single-attachment overloads, one nested byte array
 * per attachment.
 */
#include "client_server_protocol/src/impl/AttachmentSerializer.h"

#include "client_server_protocol/src/impl/EntitySerializer.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"

namespace client_server_protocol_impl {

QByteArray AttachmentSerializer::toByteArray(const Attachment& attachment)
{
    return EntitySerializer::toByteArray(attachment, [&](ArgList* args) {
        args->appendInt64(attachment.attachmentId());
        args->appendInt64(attachment.textMessageId());
        args->appendInt64(attachment.roomId());
        // Stored as one signed byte, so a state number has to lie within -128 to 127 to come back
        // unchanged.
        args->appendInt8(qint8(attachment.attachmentState().value()));
        args->appendString(attachment.fileName());
        args->appendInt64(attachment.fileSize());
        args->appendByteArray(attachment.fileChecksum());
        args->appendByteArray(attachment.properties().toByteArray());
        args->appendInt64(attachment.createdUtcMillis());
        args->appendInt64(attachment.lastModifiedUtcMillis());
    });
}

bool AttachmentSerializer::fromByteArray(
    const QByteArray& serializedAttachment, Attachment* attachment)
{
    return EntitySerializer::fromByteArray(
        serializedAttachment, attachment, Q_FUNC_INFO, [](ArgReader& it) {
            // Each element is read in its own statement because C++ does not fix the order in
            // which constructor arguments are evaluated; reading inside the call could take the
            // elements out of order.
            const qint64 attachmentId = it.nextInt64();
            const qint64 textMessageId = it.nextInt64();
            const qint64 roomId = it.nextInt64();
            const qint8 attachmentState = it.nextInt8();
            const QString fileName = it.nextString();
            const qint64 fileSize = it.nextInt64();
            const QByteArray fileChecksum = it.nextByteArray();
            const QByteArray properties = it.nextByteArray();
            const qint64 createdUtcMillis = it.nextInt64();
            const qint64 lastModifiedUtcMillis = it.nextInt64();
            // Captures by copy, since the returned lambda runs after this one has ended and
            // references to its locals would dangle.
            return [=] {
                return Attachment(attachmentId, textMessageId, roomId,
                    AttachmentState::fromInt(attachmentState), fileName, fileSize, fileChecksum,
                    AttachmentProperties::fromByteArray(properties), createdUtcMillis,
                    lastModifiedUtcMillis);
            };
        });
}

QByteArray AttachmentSerializer::toByteArray(const AttachmentSet& attachments)
{
    // The function pointer parameter selects the single-attachment overload. A null attachment
    // becomes an empty element and keeps its place.
    return EntitySerializer::listToByteArray(
        attachments.attachments(), &AttachmentSerializer::toByteArray);
}

bool AttachmentSerializer::fromByteArray(
    const QByteArray& serializedAttachments, AttachmentSet* attachments)
{
    // Attachment is named explicitly because the overloaded reader does not let the compiler
    // deduce it. One unreadable attachment fails the whole set, logged under the single reader's
    // name.
    return EntitySerializer::listFromByteArray<Attachment>(
        serializedAttachments, attachments, Q_FUNC_INFO, &AttachmentSerializer::fromByteArray);
}

} // namespace client_server_protocol_impl
