/*
 * Answers with a set of text messages under a byte cap, so the set that arrives can be smaller
 * than the one stored here. toArgs serializes as many messages as fit and warns about the rest,
 * while fromArgs decodes what was sent. Both an unreadable outer element and undecodable message
 * bytes are logged and give a default-constructed response.
 */
#include "client_server_protocol/src/text_message/sync/TextMessagesResponse.h"

#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

using client_server_protocol_impl::TextMessageSerializer;

namespace client_server_protocol {

TextMessagesResponse::TextMessagesResponse()
    : Response(NetworkMessageType::TextMessagesResponse)
{ }

TextMessagesResponse::TextMessagesResponse(int requestId, const TextMessageSet& textMessages)
    : Response(NetworkMessageType::TextMessagesResponse, requestId, ResponseError())
    , m_textMessages(textMessages)
{ }

TextMessagesResponse::~TextMessagesResponse() = default;

ArgList TextMessagesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    int count = 0;
    // count receives the number of messages that were written, which is how the check below
    // notices a cut.
    const QByteArray serializedTextMessages
        = TextMessageSerializer::toByteArray(m_textMessages, MaxSerializedTextMessagesSize, &count);
    // With 10 messages of which 7 fit, this logs 3; the response still goes out with the 7. An
    // empty set gives 0 < 0 and no warning.
    if (count < m_textMessages.size())
        qWarning() << m_textMessages.size() - count
                   << "TextMessages were not serialized due to buffer overflow.";
    args.appendByteArray(serializedTextMessages);
    // Sent as element 2, which fromArgs does not read; it takes elements 0 and 1.
    args.appendByteArray(QByteArray());
    return args;
}

QString TextMessagesResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    // Counts the messages held in memory, which can be more than toArgs puts on the wire.
    helper.append(QStringLiteral("m_textMessages.size()"), m_textMessages.size());
    return helper.toString();
}

TextMessagesResponse TextMessagesResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray serializedTextMessages;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &serializedTextMessages)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagesResponse();
    }
    TextMessageSet textMessages;
    if (!TextMessageSerializer::fromByteArray(serializedTextMessages, &textMessages)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagesResponse();
    }
    return TextMessagesResponse(requestId, textMessages);
}

} // namespace client_server_protocol
