/*
 * Asks for text messages by id, sending the request id first and the id set as one byte array
 * second. NetworkMessageUtil converts between the set and the bytes, and toArgs and fromArgs must
 * use its two functions as a pair. If either element cannot be read, the arguments are logged and
 * a default-constructed request is returned.
 */
#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TextMessagesRequest::TextMessagesRequest()
    : Request(NetworkMessageType::TextMessagesRequest)
{ }

TextMessagesRequest::TextMessagesRequest(int requestId, const FlatSet<qint64>& textMessageIds)
    : Request(NetworkMessageType::TextMessagesRequest, requestId)
    , m_textMessageIds(textMessageIds)
{ }

TextMessagesRequest::~TextMessagesRequest() = default;

ArgList TextMessagesRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // With three ids the array is 24 bytes long, 8 for each.
    args.appendByteArray(
        client_server_protocol_impl::NetworkMessageUtil::toRawIdArray(m_textMessageIds));
    return args;
}

QString TextMessagesRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    // Logs the count and not the ids, which keeps the line short for large sets.
    helper.append(QStringLiteral("m_textMessageIds.size()"), m_textMessageIds.size());
    return helper.toString();
}

TextMessagesRequest TextMessagesRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray rawIds;
    // Elements are read by index, so these numbers must follow the append order in toArgs.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &rawIds)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagesRequest();
    }
    return TextMessagesRequest(
        requestId, client_server_protocol_impl::NetworkMessageUtil::fromRawIdArray(rawIds));
}

} // namespace client_server_protocol
