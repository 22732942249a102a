/*
 * Asks for the thumbnail of one attachment, by id. The argument list is the request id followed by
 * the attachment id, and the request has no field for a wanted size or format. fromArgs reads both
 * values, and if either is unreadable it logs the list and returns a default request.
 */
#include "client_server_protocol/src/attachment/thumbnail/AttachmentThumbnailRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Zeroes the id because the member has no initializer of its own.
AttachmentThumbnailRequest::AttachmentThumbnailRequest()
    : Request(NetworkMessageType::AttachmentThumbnailRequest)
    , m_attachmentId(0)
{ }

AttachmentThumbnailRequest::AttachmentThumbnailRequest(int requestId, qint64 attachmentId)
    : Request(NetworkMessageType::AttachmentThumbnailRequest, requestId)
    , m_attachmentId(attachmentId)
{ }

AttachmentThumbnailRequest::~AttachmentThumbnailRequest() = default;

ArgList AttachmentThumbnailRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    return args;
}

QString AttachmentThumbnailRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    return helper.toString();
}

AttachmentThumbnailRequest AttachmentThumbnailRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 attachmentId = reader.nextInt64();
    // Comes after both reads and before either value is used, so a half-read list never becomes a
    // request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentThumbnailRequest();
    }
    return AttachmentThumbnailRequest(requestId, attachmentId);
}

} // namespace client_server_protocol
