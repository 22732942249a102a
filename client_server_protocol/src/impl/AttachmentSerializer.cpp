#include "client_server_protocol/src/impl/AttachmentSerializer.h"

#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

QByteArray AttachmentSerializer::toByteArray(const Attachment& attachment)
{
    if (attachment.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(attachment.attachmentId());
    args.appendInt64(attachment.textMessageId());
    args.appendInt64(attachment.roomId());
    args.appendInt8(qint8(attachment.attachmentState().value()));
    args.appendString(attachment.fileName());
    args.appendInt64(attachment.fileSize());
    args.appendByteArray(attachment.fileChecksum());
    args.appendByteArray(attachment.properties().toByteArray());
    args.appendInt64(attachment.createdUtcMillis());
    args.appendInt64(attachment.lastModifiedUtcMillis());
    return args.data();
}

bool AttachmentSerializer::fromByteArray(
    const QByteArray& serializedAttachment, Attachment* attachment)
{
    if (serializedAttachment.isEmpty()) {
        *attachment = Attachment();
        return true;
    }
    ArgReader it(serializedAttachment);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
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
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    *attachment = Attachment(attachmentId, textMessageId, roomId,
        AttachmentState::fromInt(attachmentState), fileName, fileSize, fileChecksum,
        AttachmentProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

QByteArray AttachmentSerializer::toByteArray(const AttachmentSet& attachments)
{
    ArgList args;
    for (const Attachment& attachment : attachments.attachments()) {
        args.appendByteArray(toByteArray(attachment));
    }
    return args.data();
}

bool AttachmentSerializer::fromByteArray(
    const QByteArray& serializedAttachments, AttachmentSet* attachments)
{
    ArgReader it(serializedAttachments);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    QList<Attachment> result;
    while (it.hasNext()) {
        const QByteArray serializedAttachment = it.nextByteArray();
        if (it.hasError()) {
            qCritical() << it.errorText();
            return false;
        }
        Attachment attachment;
        if (!fromByteArray(serializedAttachment, &attachment)) {
            return false;
        }
        result.append(attachment);
    }
    *attachments = AttachmentSet(result);
    return true;
}

} // namespace client_server_protocol
