/*
 * Converts a request to change a text message's priority to and from its argument form. toArgs()
 * lays down the request id, the message id and the priority number, and fromArgs() picks them up
 * in that order before it maps the number back with TextMessagePriority::fromInt(). If the reader
 * reports an error, the args are logged and the caller gets a default-constructed request.
 */
#include "client_server_protocol/src/text_message/update/SetTextMessagePriorityRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetTextMessagePriorityRequest::SetTextMessagePriorityRequest()
    : Request(NetworkMessageType::SetTextMessagePriorityRequest)
    , m_textMessageId(-1)
    , m_textMessagePriority(TextMessagePriority::Normal)
{ }

SetTextMessagePriorityRequest::SetTextMessagePriorityRequest(
    int requestId, qint64 textMessageId, const TextMessagePriority& textMessagePriority)
    : Request(NetworkMessageType::SetTextMessagePriorityRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_textMessagePriority(textMessagePriority)
{ }

SetTextMessagePriorityRequest::~SetTextMessagePriorityRequest() = default;

ArgList SetTextMessagePriorityRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // The number must fit a signed byte, as fromArgs() reads 8 bits. For example, 5 comes back as
    // 5, while 256 would come back as 0.
    args.appendInt8(static_cast<qint8>(m_textMessagePriority.value()));
    return args;
}

QString SetTextMessagePriorityRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_textMessagePriority.name()"), m_textMessagePriority.name());
    return helper.toString();
}

SetTextMessagePriorityRequest SetTextMessagePriorityRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 textMessageId = reader.nextInt64();
    const qint8 textMessagePriorityValue = reader.nextInt8();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // Carries message id -1 and priority Normal, so a caller has to look at more than the
        // priority to notice it.
        return SetTextMessagePriorityRequest();
    }
    const TextMessagePriority textMessagePriority
        = TextMessagePriority::fromInt(textMessagePriorityValue);
    return SetTextMessagePriorityRequest(requestId, textMessageId, textMessagePriority);
}

} // namespace client_server_protocol
