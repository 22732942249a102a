/*
 * Carries a nudge's title, body, room and sender on top of the base fields. Both JSON writers
 * extend the base keys, and only the full form adds title and body. Reading takes two passes over
 * the same object: extractFromJson() handles the base keys, then a second reader handles the
 * fields of this class. An object is created only when both passes succeed and the type is Nudge.
 */
#include "model/media_attachments/src/push_payload/NudgePushPayload.h"

#include "foundation/json/src/JsonReader.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>

NudgePushPayload::NudgePushPayload(const QByteArray& serverId, qint64 recipientUserId,
    const QString& title, const QString& body, qint64 roomId, qint64 senderUserId)
    : PushPayload(PushPayloadType::Nudge, serverId, recipientUserId)
    , m_title(title)
    , m_body(body)
    , m_roomId(roomId)
    , m_senderUserId(senderUserId)
{ }

const QString& NudgePushPayload::defaultBody()
{
    // A function-local static is built on the first call, and C++ makes that initialization
    // thread-safe. The returned reference stays valid because the string lives until program exit.
    static const QString text = QStringLiteral("Someone is nudging you");
    return text;
}

QString NudgePushPayload::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), PushPayload::toString());
    helper.append(QStringLiteral("m_title"), m_title);
    helper.append(QStringLiteral("m_body"), m_body);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_senderUserId"), m_senderUserId);
    return helper.toString();
}

// The ids of room and sender are included, but title and body are not.
QJsonObject NudgePushPayload::nonsensitiveDataToJson() const
{
    QJsonObject json = baseJson();
    json.insert(QStringLiteral("roomId"), numberText(m_roomId));
    json.insert(QStringLiteral("senderUserId"), numberText(m_senderUserId));
    return json;
}

QJsonObject NudgePushPayload::toJson() const
{
    QJsonObject json = baseJson();
    json.insert(QStringLiteral("title"), m_title);
    json.insert(QStringLiteral("body"), m_body);
    json.insert(QStringLiteral("roomId"), numberText(m_roomId));
    json.insert(QStringLiteral("senderUserId"), numberText(m_senderUserId));
    return json;
}

NudgePushPayload* NudgePushPayload::fromJson(const QJsonObject& json)
{
    PushPayloadType type = PushPayloadType::Unknown;
    QByteArray serverId;
    qint64 recipientUserId = 0;
    if (!extractFromJson(json, &type, &serverId, &recipientUserId))
        return nullptr;
    // extractFromJson() accepts other known kinds too: an object with type 2 passes it and is
    // refused here, so the constructor cannot relabel it as a nudge.
    if (type != PushPayloadType::Nudge) {
        qCritical() << "Unexpected type:" << type.name();
        return nullptr;
    }
    JsonReader reader(json);
    const QString title = reader.readString(QStringLiteral("title"), JsonReader::RequiredNotBlank);
    const QString body = reader.readString(QStringLiteral("body"), JsonReader::RequiredNotBlank);
    const qint64 roomId = reader.readInt64(QStringLiteral("roomId"));
    const qint64 senderUserId = reader.readInt64(QStringLiteral("senderUserId"));
    // One check covers all four reads above, so none of their values is used before it.
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return nullptr;
    }
    return new NudgePushPayload(serverId, recipientUserId, title, body, roomId, senderUserId);
}
