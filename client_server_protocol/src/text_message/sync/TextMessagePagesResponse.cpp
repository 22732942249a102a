#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TextMessagePagesResponse::TextMessagePagesResponse()
    : Response(NetworkMessageType::TextMessagePagesResponse)
    , m_roomId(0)
{ }

TextMessagePagesResponse::TextMessagePagesResponse(
    int requestId, qint64 roomId, const EntityPageList& textMessagePages)
    : Response(NetworkMessageType::TextMessagePagesResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_textMessagePages(textMessagePages)
{ }

TextMessagePagesResponse::~TextMessagePagesResponse() = default;

ArgList TextMessagePagesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendByteArray(
        client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_textMessagePages));
    return args;
}

QString TextMessagePagesResponse::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)),
        Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_textMessagePages.toString()"), m_textMessagePages.toString());
    return helper.toString();
}

TextMessagePagesResponse TextMessagePagesResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    QByteArray textMessagePagesValue;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getByteArray(2, &textMessagePagesValue)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessagePagesResponse();
    }
    EntityPageList textMessagePages;
    if (!client_server_protocol_impl::NetworkMessageUtil::fromByteArray(
            textMessagePagesValue, &textMessagePages)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessagePagesResponse();
    }
    return TextMessagePagesResponse(requestId, roomId, textMessagePages);
}

} // namespace client_server_protocol
