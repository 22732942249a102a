/*
 * Carries a notification's title, body and room in the legacy form, where the recipient travels
 * under "userId". Writing starts from the base keys and adds that key, so the recipient's id
 * appears twice in the output. Reading goes its own way, without the base class's
 * extractFromJson(), and ends in the constructor, which sets the Legacy type.
 */
#include "model/media_attachments/src/push_payload/LegacyPushPayload.h"

#include "foundation/json/src/JsonReader.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>

LegacyPushPayload::LegacyPushPayload(const QByteArray& serverId, qint64 userId,
    const QString& title, const QString& body, qint64 roomId)
    : PushPayload(PushPayloadType::Legacy, serverId, userId)
    , m_title(title)
    , m_body(body)
    , m_roomId(roomId)
{ }

QString LegacyPushPayload::toString() const
{
    // The qualified call runs the base version; an unqualified one would call this override again
    // without end.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), PushPayload::toString());
    helper.append(QStringLiteral("m_title"), m_title);
    helper.append(QStringLiteral("m_body"), m_body);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}

// Title and body are left out here; a new field that reveals message content belongs in toJson()
// only.
QJsonObject LegacyPushPayload::nonsensitiveDataToJson() const
{
    QJsonObject json = baseJson();
    json.insert(QStringLiteral("userId"), numberText(recipientUserId()));
    json.insert(QStringLiteral("roomId"), numberText(m_roomId));
    return json;
}

QJsonObject LegacyPushPayload::toJson() const
{
    QJsonObject json = baseJson();
    json.insert(QStringLiteral("userId"), numberText(recipientUserId()));
    json.insert(QStringLiteral("title"), m_title);
    json.insert(QStringLiteral("body"), m_body);
    json.insert(QStringLiteral("roomId"), numberText(m_roomId));
    return json;
}

// extractFromJson() cannot serve here, since it demands "type" and "recipientUserId". The errors
// are checked once after the last read, before an object is built.
LegacyPushPayload* LegacyPushPayload::fromJson(const QJsonObject& json)
{
    JsonReader reader(json);
    const QByteArray serverId = reader.readHexEncodedByteArray(QStringLiteral("serverId"));
    const qint64 userId = reader.readInt64(QStringLiteral("userId"));
    const QString title = reader.readString(QStringLiteral("title"), JsonReader::RequiredNotBlank);
    const QString body = reader.readString(QStringLiteral("body"), JsonReader::RequiredNotBlank);
    const qint64 roomId = reader.readInt64(QStringLiteral("roomId"));
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return nullptr;
    }
    return new LegacyPushPayload(serverId, userId, title, body, roomId);
}
