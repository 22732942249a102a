#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedRequest.h"

#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentIdToLastModifiedRequest::AttachmentIdToLastModifiedRequest()
    : Request(NetworkMessageType::AttachmentIdToLastModifiedRequest)
    , m_roomId(0)
{ }

AttachmentIdToLastModifiedRequest::AttachmentIdToLastModifiedRequest(
    int requestId, qint64 roomId, const EntityIdRange& attachmentIdRange)
    : Request(NetworkMessageType::AttachmentIdToLastModifiedRequest, requestId)
    , m_roomId(roomId)
    , m_attachmentIdRange(attachmentIdRange)
{ }

AttachmentIdToLastModifiedRequest::~AttachmentIdToLastModifiedRequest() = default;

ArgList AttachmentIdToLastModifiedRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    // The range travels as its two bounds; the null flag stays behind.
    args.appendInt64(m_attachmentIdRange.minEntityId());
    args.appendInt64(m_attachmentIdRange.maxEntityId());
    return args;
}

QString AttachmentIdToLastModifiedRequest::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_attachmentIdRange.toString()"), m_attachmentIdRange.toString());
    return helper.toString();
}

AttachmentIdToLastModifiedRequest AttachmentIdToLastModifiedRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 firstId = 0;
    qint64 lastId = 0;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &firstId)
        || !args.getInt64(3, &lastId)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentIdToLastModifiedRequest();
    }
    return AttachmentIdToLastModifiedRequest(requestId, roomId, EntityIdRange(firstId, lastId));
}

} // namespace client_server_protocol
