/*
 * Carries the new content of an existing text message: its type, markup type, text and a block of
 * properties. toArgs() appends six elements, and fromArgs() fetches them by explicit index, so a
 * field that is added or moved needs its index changed as well. The decode is all or nothing,
 * since one element that cannot be fetched leads to a logged error and a default-constructed
 * request.
 */
#include "client_server_protocol/src/text_message/update/UpdateTextMessageRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

UpdateTextMessageRequest::UpdateTextMessageRequest()
    : Request(NetworkMessageType::UpdateTextMessageRequest)
    , m_textMessageId(-1)
    , m_textMessageType(TextMessageType::Regular)
    , m_textMarkupType(TextMarkupType::TextPlain)
{ }

UpdateTextMessageRequest::UpdateTextMessageRequest(int requestId, qint64 textMessageId,
    const TextMessageType& textMessageType, const TextMarkupType& textMarkupType,
    const QString& text, const QByteArray& properties)
    : Request(NetworkMessageType::UpdateTextMessageRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_textMessageType(textMessageType)
    , m_textMarkupType(textMarkupType)
    , m_text(text)
    , m_properties(properties)
{ }

UpdateTextMessageRequest::~UpdateTextMessageRequest() = default;

ArgList UpdateTextMessageRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // The two numbers have different widths: 16 bits for the message type, 8 for the markup type.
    // fromArgs() has to use the same widths, getInt16() at index 2 and getInt8() at index 3.
    args.appendInt16(static_cast<qint16>(m_textMessageType.value()));
    args.appendInt8(static_cast<qint8>(m_textMarkupType.value()));
    args.appendString(m_text);
    args.appendByteArray(m_properties);
    return args;
}

QString UpdateTextMessageRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_textMessageType.name()"), m_textMessageType.name());
    helper.append(QStringLiteral("m_textMarkupType.name()"), m_textMarkupType.name());
    helper.append(QStringLiteral("m_text"), m_text);
    // Prints the size in place of the bytes; a block of 20 bytes shows up as 20.
    helper.append(QStringLiteral("m_properties.size()"), m_properties.size());
    return helper.toString();
}

UpdateTextMessageRequest UpdateTextMessageRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 textMessageId = 0;
    qint16 textMessageTypeValue = 0;
    qint8 textMarkupTypeValue = 0;
    QString text;
    QByteArray properties;
    // Evaluation stops at the first getter that fails. If index 2 fails, for instance, the text at
    // index 4 is not fetched and stays empty, and the locals are then dropped.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &textMessageId)
        || !args.getInt16(2, &textMessageTypeValue) || !args.getInt8(3, &textMarkupTypeValue)
        || !args.getString(4, &text) || !args.getByteArray(5, &properties)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UpdateTextMessageRequest();
    }
    const TextMarkupType textMarkupType = TextMarkupType::fromInt(textMarkupTypeValue);
    const TextMessageType textMessageType = TextMessageType::fromInt(textMessageTypeValue);
    return UpdateTextMessageRequest(
        requestId, textMessageId, textMessageType, textMarkupType, text, properties);
}

} // namespace client_server_protocol
