/*
 * Encodes the id of a deleted message as a one-element argument list and decodes it again. No
 * request id is written, so the message id sits at index 0, the place where the delete request
 * keeps its request id. If that element cannot be read as an Int64, the list is logged and a
 * default event with id 0 is returned.
 */
#include "client_server_protocol/src/text_message/delete/TextMessageDeletedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TextMessageDeletedEvent::TextMessageDeletedEvent()
    : NetworkMessage(NetworkMessageType::TextMessageDeletedEvent, true)
    , m_textMessageId(0)
{ }

// The base receives false here and true in the default constructor, which is also the one used
// after a failed decode.
TextMessageDeletedEvent::TextMessageDeletedEvent(qint64 textMessageId)
    : NetworkMessage(NetworkMessageType::TextMessageDeletedEvent, false)
    , m_textMessageId(textMessageId)
{ }

TextMessageDeletedEvent::~TextMessageDeletedEvent() = default;

ArgList TextMessageDeletedEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_textMessageId);
    return args;
}

QString TextMessageDeletedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    return helper.toString();
}

TextMessageDeletedEvent TextMessageDeletedEvent::fromArgs(const ArgList& args)
{
    qint64 textMessageId = 0;
    if (!args.getInt64(0, &textMessageId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageDeletedEvent();
    }
    return TextMessageDeletedEvent(textMessageId);
}

} // namespace client_server_protocol
