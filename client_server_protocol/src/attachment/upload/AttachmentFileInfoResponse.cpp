/*
 * Encodes and decodes the answer about an attachment's file: whether it exists on the server and
 * how large the uploaded part is. The list holds request id, attachment id, the flag and the size,
 * at index 0 to 3, and fromArgs() needs all four. Unlike the chunk append response, it has no
 * element for an error, so the attachment id sits at index 1.
 */
#include "client_server_protocol/src/attachment/upload/AttachmentFileInfoResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentFileInfoResponse::AttachmentFileInfoResponse()
    : Response(NetworkMessageType::AttachmentFileInfoResponse)
    , m_attachmentId(0)
    , m_isFileExistOnServer(false)
    , m_uploadedPartSize(0)
{ }

// The base class gets a default ResponseError, so this constructor offers no way to report a
// failure.
AttachmentFileInfoResponse::AttachmentFileInfoResponse(
    int requestId, qint64 attachmentId, bool isFileExistOnServer, qint64 uploadedPartSize)
    : Response(NetworkMessageType::AttachmentFileInfoResponse, requestId, ResponseError())
    , m_attachmentId(attachmentId)
    , m_isFileExistOnServer(isFileExistOnServer)
    , m_uploadedPartSize(uploadedPartSize)
{ }

AttachmentFileInfoResponse::~AttachmentFileInfoResponse() = default;

ArgList AttachmentFileInfoResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    args.appendBool(m_isFileExistOnServer);
    args.appendInt64(m_uploadedPartSize);
    return args;
}

QString AttachmentFileInfoResponse::toString() const
{
    // Starts from the base class text, so only the fields added here are appended.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_isFileExistOnServer"), m_isFileExistOnServer);
    helper.append(QStringLiteral("m_uploadedPartSize"), m_uploadedPartSize);
    return helper.toString();
}

AttachmentFileInfoResponse AttachmentFileInfoResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 attachmentId = 0;
    bool isFileExistOnServer = false;
    qint64 uploadedPartSize = 0;
    // Fetching stops at the first failure, and the whole list is then refused; a partly filled
    // response is not returned.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId)
        || !args.getBool(2, &isFileExistOnServer) || !args.getInt64(3, &uploadedPartSize)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentFileInfoResponse();
    }
    return AttachmentFileInfoResponse(
        requestId, attachmentId, isFileExistOnServer, uploadedPartSize);
}

} // namespace client_server_protocol
