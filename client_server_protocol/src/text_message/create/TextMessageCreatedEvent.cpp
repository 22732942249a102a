/*
 * Encodes one newly created text message as an event and decodes it again. TextMessageSerializer
 * packs the whole message into the byte array at index 0, so the message's own layout stays out of
 * this class. Decoding has two stages, first the argument list and then the packed message, and a
 * failure in either is logged and gives a default-constructed event.
 */
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"

#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

using client_server_protocol_impl::TextMessageSerializer;

namespace client_server_protocol {

TextMessageCreatedEvent::TextMessageCreatedEvent()
    : NetworkMessage(NetworkMessageType::TextMessageCreatedEvent, true)
{ }

TextMessageCreatedEvent::TextMessageCreatedEvent(const TextMessage& textMessage)
    : NetworkMessage(NetworkMessageType::TextMessageCreatedEvent, false)
    , m_textMessage(textMessage)
{ }

TextMessageCreatedEvent::~TextMessageCreatedEvent() = default;

ArgList TextMessageCreatedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(TextMessageSerializer::toByteArray(m_textMessage));
    // A second element that no reader looks at; peers expect it to be there.
    args.appendByteArray(QByteArray());
    return args;
}

QString TextMessageCreatedEvent::toString() const
{
    // The base text is an empty string, so isNull() is added by hand below.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_textMessage.toString()"), m_textMessage.toString());
    return helper.toString();
}

TextMessageCreatedEvent TextMessageCreatedEvent::fromArgs(const ArgList& args)
{
    QByteArray textMessageValue;
    // Only index 0 is read, so a list that lacks the second element still decodes.
    if (!args.getByteArray(0, &textMessageValue)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageCreatedEvent();
    }
    TextMessage textMessage;
    // The byte array can be present and still not parse as a message, hence this second check
    // before the event is built.
    if (!TextMessageSerializer::fromByteArray(textMessageValue, &textMessage)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageCreatedEvent();
    }
    return TextMessageCreatedEvent(textMessage);
}

} // namespace client_server_protocol
