/*
 * Carries an attachment's file checksum as three positional arguments: request id, attachment id
 * and checksum. The checksum is opaque here: neither its length nor its algorithm is checked, so
 * that falls to the code that handles the request. fromArgs() mirrors toArgs() and answers an
 * unreadable list with a log entry and a default-constructed request.
 */
#include "client_server_protocol/src/attachment/update/SetAttachmentFileChecksumRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetAttachmentFileChecksumRequest::SetAttachmentFileChecksumRequest()
    : Request(NetworkMessageType::SetAttachmentFileChecksumRequest)
    , m_attachmentId(0)
{ }

SetAttachmentFileChecksumRequest::SetAttachmentFileChecksumRequest(
    int requestId, qint64 attachmentId, const QByteArray& attachmentFileChecksum)
    : Request(NetworkMessageType::SetAttachmentFileChecksumRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_attachmentFileChecksum(attachmentFileChecksum)
{ }

SetAttachmentFileChecksumRequest::~SetAttachmentFileChecksumRequest() = default;

ArgList SetAttachmentFileChecksumRequest::toArgs() const
{
    ArgList args;
    // The base class is not called to add its id, so it is written here; without it the attachment
    // id would sit where fromArgs() reads the request id.
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    args.appendByteArray(m_attachmentFileChecksum);
    return args;
}

QString SetAttachmentFileChecksumRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    // The checksum itself goes into the text, not just its size.
    helper.append(QStringLiteral("m_attachmentFileChecksum"), m_attachmentFileChecksum);
    return helper.toString();
}

SetAttachmentFileChecksumRequest SetAttachmentFileChecksumRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 attachmentId = reader.nextInt64();
    const QByteArray attachmentFileChecksum = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetAttachmentFileChecksumRequest();
    }
    return SetAttachmentFileChecksumRequest(requestId, attachmentId, attachmentFileChecksum);
}

} // namespace client_server_protocol
