#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TextMessageIdToLastModifiedResponse::TextMessageIdToLastModifiedResponse()
    : Response(NetworkMessageType::TextMessageIdToLastModifiedResponse)
    , m_roomId(0)
{ }

TextMessageIdToLastModifiedResponse::TextMessageIdToLastModifiedResponse(int requestId,
    qint64 roomId, const EntityIdRange& requestedTextMessageIdRange,
    const EntityIdToLastModifiedMap& textMessageIdToLastModifiedMap)
    : Response(NetworkMessageType::TextMessageIdToLastModifiedResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_requestedTextMessageIdRange(requestedTextMessageIdRange)
    , m_textMessageIdToLastModifiedMap(textMessageIdToLastModifiedMap)
{ }

TextMessageIdToLastModifiedResponse::~TextMessageIdToLastModifiedResponse() = default;

ArgList TextMessageIdToLastModifiedResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_requestedTextMessageIdRange.minEntityId());
    args.appendInt64(m_requestedTextMessageIdRange.maxEntityId());
    args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(
        m_textMessageIdToLastModifiedMap));
    return args;
}

QString TextMessageIdToLastModifiedResponse::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)),
        Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_requestedTextMessageIdRange.toString()"),
        m_requestedTextMessageIdRange.toString());
    helper.append(QStringLiteral("m_textMessageIdToLastModifiedMap.toString()"),
        m_textMessageIdToLastModifiedMap.toString());
    return helper.toString();
}

TextMessageIdToLastModifiedResponse TextMessageIdToLastModifiedResponse::fromArgs(
    const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 firstId = 0;
    qint64 lastId = 0;
    QByteArray serializedMap;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &firstId)
        || !args.getInt64(3, &lastId) || !args.getByteArray(4, &serializedMap)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessageIdToLastModifiedResponse();
    }
    QMap<qint64, qint64> map;
    if (!client_server_protocol_impl::NetworkMessageUtil::fromByteArray(serializedMap, &map)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessageIdToLastModifiedResponse();
    }
    return TextMessageIdToLastModifiedResponse(
        requestId, roomId, EntityIdRange(firstId, lastId), EntityIdToLastModifiedMap(map));
}

} // namespace client_server_protocol
