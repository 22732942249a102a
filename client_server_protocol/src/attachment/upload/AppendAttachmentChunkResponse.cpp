/*
 * Encodes and decodes the answer to one appended chunk. The list holds the request id, an empty
 * byte array, the attachment id and the append error, and fromArgs() walks it in that order. The
 * append error travels as its number and is turned back by AppendAttachmentChunkError::fromInt().
 */
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

AppendAttachmentChunkResponse::AppendAttachmentChunkResponse()
    : Response(NetworkMessageType::AppendAttachmentChunkResponse)
    , m_attachmentId(0)
    , m_error(AppendAttachmentChunkError::NoError)
{ }

AppendAttachmentChunkResponse::AppendAttachmentChunkResponse(
    int requestId, qint64 attachmentId, AppendAttachmentChunkError error)
    : Response(NetworkMessageType::AppendAttachmentChunkResponse, requestId, ResponseError())
    , m_attachmentId(attachmentId)
    , m_error(error)
{ }

AppendAttachmentChunkResponse::~AppendAttachmentChunkResponse() = default;

ArgList AppendAttachmentChunkResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Keeps index 1 occupied, so that the attachment id stays at index 2 and the error at index 3.
    args.appendByteArray(QByteArray());
    args.appendInt64(m_attachmentId);
    args.appendInt8(m_error.value());
    return args;
}

QString AppendAttachmentChunkResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_error.name()"), m_error.name());
    return helper.toString();
}

AppendAttachmentChunkResponse AppendAttachmentChunkResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // The result is dropped, but the call has to stay: it steps past element 1, which nextInt64()
    // would otherwise meet.
    reader.nextByteArray();
    const qint64 attachmentId = reader.nextInt64();
    AppendAttachmentChunkError error(AppendAttachmentChunkError::NoError);
    // The error is optional on input: a list that ends after the attachment id decodes as NoError.
    if (reader.hasNext())
        error = AppendAttachmentChunkError::fromInt(reader.nextInt8());
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AppendAttachmentChunkResponse();
    }
    return AppendAttachmentChunkResponse(requestId, attachmentId, error);
}

} // namespace client_server_protocol
