/*
 * Turns a request to set an attachment's thumbnail into an argument list and back. The sender
 * builds the request with an id and calls toArgs(); the receiver rebuilds it with fromArgs(),
 * which returns a default-constructed request when the list cannot be read. No field names travel
 * in the list, so both methods must keep the same order and integer widths.
 */
#include "client_server_protocol/src/attachment/thumbnail/SetAttachmentThumbnailRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetAttachmentThumbnailRequest::SetAttachmentThumbnailRequest()
    : Request(NetworkMessageType::SetAttachmentThumbnailRequest)
    , m_attachmentId(0)
{ }

SetAttachmentThumbnailRequest::SetAttachmentThumbnailRequest(
    int requestId, qint64 attachmentId, const QByteArray& thumbnailImageData)
    : Request(NetworkMessageType::SetAttachmentThumbnailRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_thumbnailImageData(thumbnailImageData)
{ }

SetAttachmentThumbnailRequest::~SetAttachmentThumbnailRequest() = default;

ArgList SetAttachmentThumbnailRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    args.appendByteArray(m_thumbnailImageData);
    return args;
}

QString SetAttachmentThumbnailRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    // Only the length is printed, which keeps the image bytes out of the text.
    helper.append(QStringLiteral("m_thumbnailImageData.length()"), m_thumbnailImageData.length());
    return helper.toString();
}

SetAttachmentThumbnailRequest SetAttachmentThumbnailRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 attachmentId = reader.nextInt64();
    const QByteArray thumbnailImageData = reader.nextByteArray();
    // One check covers the three reads above, so none of their values may be used before it.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetAttachmentThumbnailRequest();
    }
    return SetAttachmentThumbnailRequest(requestId, attachmentId, thumbnailImageData);
}

} // namespace client_server_protocol
