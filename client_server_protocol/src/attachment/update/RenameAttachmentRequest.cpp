/*
 * Encodes and decodes a request to give an attachment a new file name. toArgs() writes request id,
 * attachment id and name, and fromArgs() reads them back by position, so a reorder in one method
 * alone would make the other misread or reject the list. An unreadable list is logged and yields a
 * default-constructed request, whose attachment id is 0.
 */
#include "client_server_protocol/src/attachment/update/RenameAttachmentRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

RenameAttachmentRequest::RenameAttachmentRequest()
    : Request(NetworkMessageType::RenameAttachmentRequest)
    , m_attachmentId(0)
{ }

RenameAttachmentRequest::RenameAttachmentRequest(
    int requestId, qint64 attachmentId, const QString& attachmentFileName)
    : Request(NetworkMessageType::RenameAttachmentRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_attachmentFileName(attachmentFileName)
{ }

RenameAttachmentRequest::~RenameAttachmentRequest() = default;

ArgList RenameAttachmentRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    args.appendString(m_attachmentFileName);
    return args;
}

QString RenameAttachmentRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_attachmentFileName"), m_attachmentFileName);
    return helper.toString();
}

// Checks only that the list could be read, not what the name contains.
RenameAttachmentRequest RenameAttachmentRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 attachmentId = reader.nextInt64();
    const QString attachmentFileName = reader.nextString();
    // Tested after the last read, so a failure in any of the three ends up here.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RenameAttachmentRequest();
    }
    return RenameAttachmentRequest(requestId, attachmentId, attachmentFileName);
}

} // namespace client_server_protocol
