/*
 * Serializes a request to change the type of a text message, and reads it back. The list holds a
 * 32-bit request id, a 64-bit message id and a 16-bit type number, in the order that fromArgs()
 * expects. Read failures are handled once, after the last read, by logging the args and returning
 * a default-constructed request.
 */
#include "client_server_protocol/src/text_message/update/SetTextMessageTypeRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetTextMessageTypeRequest::SetTextMessageTypeRequest()
    : Request(NetworkMessageType::SetTextMessageTypeRequest)
    , m_textMessageId(-1)
    , m_textMessageType(TextMessageType::Regular)
{ }

SetTextMessageTypeRequest::SetTextMessageTypeRequest(
    int requestId, qint64 textMessageId, const TextMessageType& textMessageType)
    : Request(NetworkMessageType::SetTextMessageTypeRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_textMessageType(textMessageType)
{ }

SetTextMessageTypeRequest::~SetTextMessageTypeRequest() = default;

ArgList SetTextMessageTypeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // Type numbers take 16 bits here, and nextInt16() in fromArgs() must keep the same width. A
    // number such as 300 survives the trip, whereas in 8 bits it would shrink to 44.
    args.appendInt16(static_cast<qint16>(m_textMessageType.value()));
    return args;
}

QString SetTextMessageTypeRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_textMessageType.name()"), m_textMessageType.name());
    return helper.toString();
}

SetTextMessageTypeRequest SetTextMessageTypeRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 textMessageId = reader.nextInt64();
    const qint16 textMessageTypeValue = reader.nextInt16();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetTextMessageTypeRequest();
    }
    // Done after the error check, so that a number from a failed read is not turned into a type.
    const TextMessageType textMessageType = TextMessageType::fromInt(textMessageTypeValue);
    return SetTextMessageTypeRequest(requestId, textMessageId, textMessageType);
}

} // namespace client_server_protocol
