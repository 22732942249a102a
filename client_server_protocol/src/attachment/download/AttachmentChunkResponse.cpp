/*
 * Carries one piece of an attachment file with the attachment id and offset it belongs to, so the
 * receiver can place it without looking up the request. The error travels in the same list, right
 * after the request id, and fromArgs keeps it in the rebuilt response. A list that cannot be read
 * is logged and gives a default response.
 */
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentChunkResponse::AttachmentChunkResponse()
    : Response(NetworkMessageType::AttachmentChunkResponse)
    , m_attachmentId(0)
    , m_offset(0)
{ }

AttachmentChunkResponse::AttachmentChunkResponse(
    int requestId, const ResponseError& error, qint64 attachmentId, qint64 offset, QByteArray data)
    : Response(NetworkMessageType::AttachmentChunkResponse, requestId, error)
    , m_attachmentId(attachmentId)
    , m_offset(offset)
    , m_data(data)
{ }

AttachmentChunkResponse::~AttachmentChunkResponse() = default;

ArgList AttachmentChunkResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Written whether or not something went wrong, so the later arguments keep their places.
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_attachmentId);
    args.appendInt64(m_offset);
    args.appendByteArray(m_data);
    return args;
}

QString AttachmentChunkResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_offset"), m_offset);
    // Prints the size only, which keeps file contents out of the text.
    helper.append(QStringLiteral("m_data.size()"), m_data.size());
    return helper.toString();
}

AttachmentChunkResponse AttachmentChunkResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    const qint64 attachmentId = reader.nextInt64();
    const qint64 offset = reader.nextInt64();
    const QByteArray data = reader.nextByteArray();
    // One check for all five reads. An empty data array is not singled out here; it goes through
    // as a chunk of zero bytes.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentChunkResponse();
    }
    return AttachmentChunkResponse(
        requestId, ResponseError::fromByteArray(serializedError), attachmentId, offset, data);
}

} // namespace client_server_protocol
