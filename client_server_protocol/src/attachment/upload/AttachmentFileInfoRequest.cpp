/*
 * Encodes and decodes a request for information about an attachment's file, which needs nothing
 * beyond the request id and the attachment id. toArgs() puts them at index 0 and 1, and fromArgs()
 * fetches them from there.
 */
#include "client_server_protocol/src/attachment/upload/AttachmentFileInfoRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentFileInfoRequest::AttachmentFileInfoRequest()
    : Request(NetworkMessageType::AttachmentFileInfoRequest)
    , m_attachmentId(0)
{ }

AttachmentFileInfoRequest::AttachmentFileInfoRequest(int requestId, qint64 attachmentId)
    : Request(NetworkMessageType::AttachmentFileInfoRequest, requestId)
    , m_attachmentId(attachmentId)
{ }

AttachmentFileInfoRequest::~AttachmentFileInfoRequest() = default;

ArgList AttachmentFileInfoRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    return args;
}

QString AttachmentFileInfoRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    return helper.toString();
}

AttachmentFileInfoRequest AttachmentFileInfoRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 attachmentId = 0;
    // The widths matter as well as the order: the request id is written as 32 bits and the
    // attachment id as 64, and each getter matches its append call.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // The caller gets an object with attachment id 0, not an exception.
        return AttachmentFileInfoRequest();
    }
    return AttachmentFileInfoRequest(requestId, attachmentId);
}

} // namespace client_server_protocol
