/*
 * Carries a new message's title and body with the ids that locate it, the room and the message.
 * The two JSON writers share the base keys and both ids, and differ only in the visible text,
 * which the full form alone contains. Reading runs in the order base keys, type check, own fields,
 * and each stage returns null on failure before the next one starts.
 */
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"

#include "foundation/json/src/JsonReader.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>

TextMessagePushPayload::TextMessagePushPayload(const QByteArray& serverId, qint64 recipientUserId,
    const QString& title, const QString& body, qint64 roomId, qint64 textMessageId)
    : PushPayload(PushPayloadType::TextMessage, serverId, recipientUserId)
    , m_title(title)
    , m_body(body)
    , m_roomId(roomId)
    , m_textMessageId(textMessageId)
{ }

const QString& TextMessagePushPayload::defaultBody()
{
    static const QString text = QStringLiteral("You have a new message");
    return text;
}

QString TextMessagePushPayload::toString() const
{
    // The base text is passed in as the second argument; the explicit PushPayload:: avoids a
    // virtual call back into this function.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), PushPayload::toString());
    helper.append(QStringLiteral("m_title"), m_title);
    helper.append(QStringLiteral("m_body"), m_body);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    return helper.toString();
}

// The two ids let a receiver tell which message is meant without the title or body being present.
QJsonObject TextMessagePushPayload::nonsensitiveDataToJson() const
{
    QJsonObject json = baseJson();
    json.insert(QStringLiteral("roomId"), numberText(m_roomId));
    json.insert(QStringLiteral("textMessageId"), numberText(m_textMessageId));
    return json;
}

QJsonObject TextMessagePushPayload::toJson() const
{
    QJsonObject json = baseJson();
    json.insert(QStringLiteral("title"), m_title);
    json.insert(QStringLiteral("body"), m_body);
    json.insert(QStringLiteral("roomId"), numberText(m_roomId));
    json.insert(QStringLiteral("textMessageId"), numberText(m_textMessageId));
    return json;
}

TextMessagePushPayload* TextMessagePushPayload::fromJson(const QJsonObject& json)
{
    PushPayloadType type = PushPayloadType::Unknown;
    QByteArray serverId;
    qint64 recipientUserId = 0;
    // On failure the reason has already been logged inside, so nothing is logged again.
    if (!extractFromJson(json, &type, &serverId, &recipientUserId))
        return nullptr;
    // The constructor always stores TextMessage, so without this check an object of type 3 with
    // matching fields would silently change kind.
    if (type != PushPayloadType::TextMessage) {
        qCritical() << "Unexpected type:" << type.name();
        return nullptr;
    }
    JsonReader reader(json);
    const QString title = reader.readString(QStringLiteral("title"), JsonReader::RequiredNotBlank);
    const QString body = reader.readString(QStringLiteral("body"), JsonReader::RequiredNotBlank);
    const qint64 roomId = reader.readInt64(QStringLiteral("roomId"));
    const qint64 textMessageId = reader.readInt64(QStringLiteral("textMessageId"));
    // A blank title or body counts as an error as well, because both are read with
    // RequiredNotBlank.
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return nullptr;
    }
    return new TextMessagePushPayload(
        serverId, recipientUserId, title, body, roomId, textMessageId);
}
