/*
 * Returns the newly created attachment to the peer that asked for it. The argument list holds the
 * request id, an error and the serialized attachment, in that order, and fromArgs walks it in the
 * same order before decoding the attachment bytes. An unreadable list or attachment is logged and
 * gives a default response.
 */
#include "client_server_protocol/src/attachment/create/CreateAttachmentResponse.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

using client_server_protocol_impl::AttachmentSerializer;

namespace client_server_protocol {

CreateAttachmentResponse::CreateAttachmentResponse()
    : Response(NetworkMessageType::CreateAttachmentResponse)
{ }

// There is no error parameter: the base always gets a default ResponseError, and that is what
// toArgs later writes.
CreateAttachmentResponse::CreateAttachmentResponse(int requestId, const Attachment& attachment)
    : Response(NetworkMessageType::CreateAttachmentResponse, requestId, ResponseError())
    , m_attachment(attachment)
{ }

CreateAttachmentResponse::~CreateAttachmentResponse() = default;

ArgList CreateAttachmentResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Keeps the attachment in third place, where fromArgs looks for it.
    args.appendByteArray(error().toByteArray());
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachment));
    return args;
}

QString CreateAttachmentResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return helper.toString();
}

CreateAttachmentResponse CreateAttachmentResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // This read moves the reader past the error. Without it the next read would take the error
    // bytes as the attachment, and no type mismatch would show, since both are byte arrays.
    const QByteArray serializedError = reader.nextByteArray();
    const QByteArray attachmentValue = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreateAttachmentResponse();
    }
    // The error travels for peers that read one; this answer never carries it.
    ResponseError::fromByteArray(serializedError);
    Attachment attachment;
    if (!AttachmentSerializer::fromByteArray(attachmentValue, &attachment)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreateAttachmentResponse();
    }
    return CreateAttachmentResponse(requestId, attachment);
}

} // namespace client_server_protocol
