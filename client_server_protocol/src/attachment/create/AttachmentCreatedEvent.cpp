/*
 * Announces one new attachment by carrying the full attachment, not just its id. The argument list
 * has a single entry, the serialized attachment, and no request id, because the event does not
 * answer a request. fromArgs first reads that entry and then decodes its bytes; if either step
 * fails it logs the list and returns the null event.
 */
#include "client_server_protocol/src/attachment/create/AttachmentCreatedEvent.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

using client_server_protocol_impl::AttachmentSerializer;

namespace client_server_protocol {

// The flag passed as true marks the event as null; fromArgs returns this form when decoding fails.
AttachmentCreatedEvent::AttachmentCreatedEvent()
    : NetworkMessage(NetworkMessageType::AttachmentCreatedEvent, true)
{ }

AttachmentCreatedEvent::AttachmentCreatedEvent(const Attachment& attachment)
    : NetworkMessage(NetworkMessageType::AttachmentCreatedEvent, false)
    , m_attachment(attachment)
{ }

AttachmentCreatedEvent::~AttachmentCreatedEvent() = default;

ArgList AttachmentCreatedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachment));
    return args;
}

QString AttachmentCreatedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return helper.toString();
}

AttachmentCreatedEvent AttachmentCreatedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray attachmentValue = reader.nextByteArray();
    // Must come before the decoding below, which would otherwise work on a value that was never
    // read.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentCreatedEvent();
    }
    Attachment attachment;
    if (!AttachmentSerializer::fromByteArray(attachmentValue, &attachment)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentCreatedEvent();
    }
    return AttachmentCreatedEvent(attachment);
}

} // namespace client_server_protocol
