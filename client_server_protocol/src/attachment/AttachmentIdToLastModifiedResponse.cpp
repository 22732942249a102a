#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentIdToLastModifiedResponse::AttachmentIdToLastModifiedResponse()
    : Response(NetworkMessageType::AttachmentIdToLastModifiedResponse)
    , m_roomId(0)
{ }

AttachmentIdToLastModifiedResponse::AttachmentIdToLastModifiedResponse(int requestId, qint64 roomId,
    const EntityIdRange& requestedAttachmentIdRange,
    const EntityIdToLastModifiedMap& attachmentIdToLastModifiedMap)
    : Response(NetworkMessageType::AttachmentIdToLastModifiedResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_requestedAttachmentIdRange(requestedAttachmentIdRange)
    , m_attachmentIdToLastModifiedMap(attachmentIdToLastModifiedMap)
{ }

AttachmentIdToLastModifiedResponse::~AttachmentIdToLastModifiedResponse() = default;

ArgList AttachmentIdToLastModifiedResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_requestedAttachmentIdRange.minEntityId());
    args.appendInt64(m_requestedAttachmentIdRange.maxEntityId());
    args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(
        m_attachmentIdToLastModifiedMap));
    return args;
}

QString AttachmentIdToLastModifiedResponse::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)),
        Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_requestedAttachmentIdRange.toString()"),
        m_requestedAttachmentIdRange.toString());
    helper.append(QStringLiteral("m_attachmentIdToLastModifiedMap.toString()"),
        m_attachmentIdToLastModifiedMap.toString());
    return helper.toString();
}

AttachmentIdToLastModifiedResponse AttachmentIdToLastModifiedResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 firstId = 0;
    qint64 lastId = 0;
    QByteArray serializedMap;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &firstId)
        || !args.getInt64(3, &lastId) || !args.getByteArray(4, &serializedMap)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentIdToLastModifiedResponse();
    }
    QMap<qint64, qint64> map;
    if (!client_server_protocol_impl::NetworkMessageUtil::fromByteArray(serializedMap, &map)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentIdToLastModifiedResponse();
    }
    return AttachmentIdToLastModifiedResponse(
        requestId, roomId, EntityIdRange(firstId, lastId), EntityIdToLastModifiedMap(map));
}

} // namespace client_server_protocol
