/*
 * Wraps a changed text message as an event and converts it to and from an argument list. The
 * message itself is encoded by TextMessageSerializer into the first element, the one that
 * fromArgs() reads. Decoding fails if that element cannot be fetched or if its bytes do not parse;
 * in both cases the args are logged and a null event is returned.
 */
#include "client_server_protocol/src/text_message/update/TextMessageChangedEvent.h"

#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

using client_server_protocol_impl::TextMessageSerializer;

namespace client_server_protocol {

// The true flag marks the event as null, which lets a caller of fromArgs() detect failure through
// isNull().
TextMessageChangedEvent::TextMessageChangedEvent()
    : NetworkMessage(NetworkMessageType::TextMessageChangedEvent, true)
{ }

TextMessageChangedEvent::TextMessageChangedEvent(const TextMessage& textMessage)
    : NetworkMessage(NetworkMessageType::TextMessageChangedEvent, false)
    , m_textMessage(textMessage)
{ }

TextMessageChangedEvent::~TextMessageChangedEvent() = default;

ArgList TextMessageChangedEvent::toArgs() const
{
    ArgList args;
    // Must stay at index 0, where fromArgs() looks for it.
    args.appendByteArray(TextMessageSerializer::toByteArray(m_textMessage));
    // A second element that no reader looks at; peers expect it to be there.
    args.appendByteArray(QByteArray());
    return args;
}

QString TextMessageChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_textMessage.toString()"), m_textMessage.toString());
    return helper.toString();
}

TextMessageChangedEvent TextMessageChangedEvent::fromArgs(const ArgList& args)
{
    QByteArray textMessageValue;
    if (!args.getByteArray(0, &textMessageValue)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageChangedEvent();
    }
    TextMessage textMessage;
    if (!TextMessageSerializer::fromByteArray(textMessageValue, &textMessage)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageChangedEvent();
    }
    return TextMessageChangedEvent(textMessage);
}

} // namespace client_server_protocol
