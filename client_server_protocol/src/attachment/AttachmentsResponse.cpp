/*
 * Carries a set of attachments back under the id of the request it answers. toArgs writes the
 * request id and then the set as one serialized byte array. fromArgs undoes this in two stages,
 * first the argument list and then the bytes inside it, and a failure in either stage is logged
 * and gives a default response.
 */
#include "client_server_protocol/src/attachment/AttachmentsResponse.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

using client_server_protocol_impl::AttachmentSerializer;

namespace client_server_protocol {

AttachmentsResponse::AttachmentsResponse()
    : Response(NetworkMessageType::AttachmentsResponse)
{ }

AttachmentsResponse::AttachmentsResponse(int requestId, const AttachmentSet& attachments)
    : Response(NetworkMessageType::AttachmentsResponse, requestId, ResponseError())
    , m_attachments(attachments)
{ }

AttachmentsResponse::~AttachmentsResponse() = default;

ArgList AttachmentsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachments));
    return args;
}

QString AttachmentsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_attachments.size()"), m_attachments.attachments().size());
    return helper.toString();
}

AttachmentsResponse AttachmentsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray attachmentsValue = reader.nextByteArray();
    // One check after the last read covers both values, so neither is used unless the whole list
    // could be read.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentsResponse();
    }
    AttachmentSet attachments;
    // A well-formed argument can still hold bytes that are not an attachment set, so this stage
    // can fail by itself.
    if (!AttachmentSerializer::fromByteArray(attachmentsValue, &attachments)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentsResponse();
    }
    return AttachmentsResponse(requestId, attachments);
}

} // namespace client_server_protocol
