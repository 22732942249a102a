/*
 * Carries the thumbnail image of an attachment as raw bytes, along with the attachment id and an
 * error. toArgs writes the request id, error, attachment id and image in that order, and fromArgs
 * reads them back the same way. The image bytes are passed on without being decoded or checked as
 * an image. An unreadable list is logged and gives a default response.
 */
#include "client_server_protocol/src/attachment/thumbnail/AttachmentThumbnailResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentThumbnailResponse::AttachmentThumbnailResponse()
    : Response(NetworkMessageType::AttachmentThumbnailResponse)
    , m_attachmentId(0)
{ }

AttachmentThumbnailResponse::AttachmentThumbnailResponse(int requestId, const ResponseError& error,
    qint64 attachmentId, const QByteArray& thumbnailImageData)
    : Response(NetworkMessageType::AttachmentThumbnailResponse, requestId, error)
    , m_attachmentId(attachmentId)
    , m_thumbnailImageData(thumbnailImageData)
{ }

AttachmentThumbnailResponse::~AttachmentThumbnailResponse() = default;

ArgList AttachmentThumbnailResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The error and the image are both byte arrays, so their places in the list are all that tells
    // them apart.
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_attachmentId);
    args.appendByteArray(m_thumbnailImageData);
    return args;
}

QString AttachmentThumbnailResponse::toString() const
{
    // The base text goes in first, and the fields of this class are added after it.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_thumbnailImageData.length()"), m_thumbnailImageData.length());
    return helper.toString();
}

AttachmentThumbnailResponse AttachmentThumbnailResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    const qint64 attachmentId = reader.nextInt64();
    const QByteArray thumbnailImageData = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentThumbnailResponse();
    }
    // The error bytes are decoded only now, after the whole list was read, and the result is kept
    // in the response.
    return AttachmentThumbnailResponse(
        requestId, ResponseError::fromByteArray(serializedError), attachmentId, thumbnailImageData);
}

} // namespace client_server_protocol
