/*
 * Carries a chat message, with its room, parent, types, text and properties, to and from a
 * seven-element argument list. toArgs() appends the elements by position and fromArgs() fetches
 * them by explicit index 0 to 6, so both must change together. The two type values are narrowed to
 * small integers on the way out and rebuilt through fromInt() on the way in. A list that fails at
 * any index gives the default-constructed request.
 */
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

#include <utility>

namespace client_server_protocol {

// Gives the ids and types fixed starting values, which are also what callers see after a failed
// decode; isNull() separates that case from a real regular plain-text message.
CreateTextMessageRequest::CreateTextMessageRequest()
    : Request(NetworkMessageType::CreateTextMessageRequest)
    , m_roomId(0)
    , m_parentTextMessageId(0)
    , m_textMessageType(TextMessageType::Regular)
    , m_textMarkupType(TextMarkupType::TextPlain)
{ }

CreateTextMessageRequest::CreateTextMessageRequest(int requestId, qint64 roomId,
    qint64 parentTextMessageId, const TextMessageType& textMessageType,
    const TextMarkupType& textMarkupType, QString text, QByteArray properties)
    : Request(NetworkMessageType::CreateTextMessageRequest, requestId)
    , m_roomId(roomId)
    , m_parentTextMessageId(parentTextMessageId)
    , m_textMessageType(textMessageType)
    , m_textMarkupType(textMarkupType)
    , m_text(std::move(text))
    , m_properties(std::move(properties))
{ }

CreateTextMessageRequest::~CreateTextMessageRequest() = default;

ArgList CreateTextMessageRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    // Room and parent ids share the int64 type, so swapping them on one side would still decode
    // but exchange their meaning.
    args.appendInt64(m_parentTextMessageId);
    args.appendInt16(static_cast<qint16>(m_textMessageType.value()));
    // Must fit qint8, -128 to 127: a markup value of 200 would be sent as -56. The message type
    // above has the qint16 range, up to 32767.
    args.appendInt8(static_cast<qint8>(m_textMarkupType.value()));
    args.appendString(m_text);
    args.appendByteArray(m_properties);
    return args;
}

QString CreateTextMessageRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_parentTextMessageId"), m_parentTextMessageId);
    helper.append(QStringLiteral("m_textMessageType.name()"), m_textMessageType.name());
    helper.append(QStringLiteral("m_textMarkupType.name()"), m_textMarkupType.name());
    helper.append(QStringLiteral("m_text"), m_text);
    helper.append(QStringLiteral("m_properties.length()"), m_properties.length());
    return helper.toString();
}

CreateTextMessageRequest CreateTextMessageRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 parentTextMessageId = 0;
    qint16 textMessageTypeValue = 0;
    qint8 textMarkupTypeValue = 0;
    QString text;
    QByteArray properties;
    // Evaluation stops at the first getter that fails, so the getters after it do not run; none of
    // the variables is used on that path.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getInt64(2, &parentTextMessageId) || !args.getInt16(3, &textMessageTypeValue)
        || !args.getInt8(4, &textMarkupTypeValue) || !args.getString(5, &text)
        || !args.getByteArray(6, &properties)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreateTextMessageRequest();
    }
    const TextMarkupType textMarkupType = TextMarkupType::fromInt(textMarkupTypeValue);
    const TextMessageType textMessageType = TextMessageType::fromInt(textMessageTypeValue);
    // The decoded text and properties move in: a copy costs two atomic reference count changes,
    // a noticeable share of decoding a chat message.
    return CreateTextMessageRequest(requestId, roomId, parentTextMessageId, textMessageType,
        textMarkupType, std::move(text), std::move(properties));
}

} // namespace client_server_protocol
