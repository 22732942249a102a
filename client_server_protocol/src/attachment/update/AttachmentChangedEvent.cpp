/*
 * Sends a whole Attachment as a one-element argument list: AttachmentSerializer packs the model
 * into a byte array, and that array is the single element. Decoding undoes the two layers in
 * reverse and can fail at either. The caller then gets a null event, so isNull() has to be tested
 * before attachment() is used.
 */
#include "client_server_protocol/src/attachment/update/AttachmentChangedEvent.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

using client_server_protocol_impl::AttachmentSerializer;

namespace client_server_protocol {

AttachmentChangedEvent::AttachmentChangedEvent()
    : NetworkMessage(NetworkMessageType::AttachmentChangedEvent, true)
{ }

AttachmentChangedEvent::AttachmentChangedEvent(const Attachment& attachment)
    : NetworkMessage(NetworkMessageType::AttachmentChangedEvent, false)
    , m_attachment(attachment)
{ }

AttachmentChangedEvent::~AttachmentChangedEvent() = default;

ArgList AttachmentChangedEvent::toArgs() const
{
    ArgList args;
    // The null flag is not written; only the attachment travels.
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachment));
    return args;
}

QString AttachmentChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return helper.toString();
}

AttachmentChangedEvent AttachmentChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray attachmentValue = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentChangedEvent();
    }
    Attachment attachment;
    // The element was readable as a byte array, but its content may still not form an Attachment,
    // so this layer needs a check of its own.
    if (!AttachmentSerializer::fromByteArray(attachmentValue, &attachment)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentChangedEvent();
    }
    return AttachmentChangedEvent(attachment);
}

} // namespace client_server_protocol
