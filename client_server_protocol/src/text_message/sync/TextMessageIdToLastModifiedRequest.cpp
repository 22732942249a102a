#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedRequest.h"

#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TextMessageIdToLastModifiedRequest::TextMessageIdToLastModifiedRequest()
    : Request(NetworkMessageType::TextMessageIdToLastModifiedRequest)
    , m_roomId(0)
{ }

TextMessageIdToLastModifiedRequest::TextMessageIdToLastModifiedRequest(
    int requestId, qint64 roomId, const EntityIdRange& textMessageIdRange)
    : Request(NetworkMessageType::TextMessageIdToLastModifiedRequest, requestId)
    , m_roomId(roomId)
    , m_textMessageIdRange(textMessageIdRange)
{ }

TextMessageIdToLastModifiedRequest::~TextMessageIdToLastModifiedRequest() = default;

ArgList TextMessageIdToLastModifiedRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    // The range travels as its two bounds; the null flag stays behind.
    args.appendInt64(m_textMessageIdRange.minEntityId());
    args.appendInt64(m_textMessageIdRange.maxEntityId());
    return args;
}

QString TextMessageIdToLastModifiedRequest::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(
        QStringLiteral("m_textMessageIdRange.toString()"), m_textMessageIdRange.toString());
    return helper.toString();
}

TextMessageIdToLastModifiedRequest TextMessageIdToLastModifiedRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 firstId = 0;
    qint64 lastId = 0;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &firstId)
        || !args.getInt64(3, &lastId)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessageIdToLastModifiedRequest();
    }
    return TextMessageIdToLastModifiedRequest(requestId, roomId, EntityIdRange(firstId, lastId));
}

} // namespace client_server_protocol
