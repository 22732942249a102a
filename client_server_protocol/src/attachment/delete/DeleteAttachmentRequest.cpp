/*
 * Asks for one attachment to be deleted, by id. The argument list is the request id as a 32-bit
 * integer followed by the attachment id as a 64-bit one, and fromArgs reads it back in that order.
 * Whether the attachment exists is not looked at here; only an unreadable list is refused, by
 * logging it and returning a default request.
 */
#include "client_server_protocol/src/attachment/delete/DeleteAttachmentRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

DeleteAttachmentRequest::DeleteAttachmentRequest()
    : Request(NetworkMessageType::DeleteAttachmentRequest)
    , m_attachmentId(0)
{ }

DeleteAttachmentRequest::DeleteAttachmentRequest(int requestId, qint64 attachmentId)
    : Request(NetworkMessageType::DeleteAttachmentRequest, requestId)
    , m_attachmentId(attachmentId)
{ }

DeleteAttachmentRequest::~DeleteAttachmentRequest() = default;

ArgList DeleteAttachmentRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    return args;
}

QString DeleteAttachmentRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    return helper.toString();
}

DeleteAttachmentRequest DeleteAttachmentRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 attachmentId = reader.nextInt64();
    // Covers both reads, so a list with only a request id is refused and does not become a request
    // to delete id 0.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return DeleteAttachmentRequest();
    }
    return DeleteAttachmentRequest(requestId, attachmentId);
}

} // namespace client_server_protocol
