/*
 * Carries an incoming call: who is calling, and in which room, with the base recipient as the
 * callee. Unlike the payloads with a title and body, it holds only the caller's name as readable
 * text. The nonsensitive form builds its own key set, while the full form extends the base keys
 * with a group prefixed "callkit.". Reading checks the base keys and the type before the call's
 * fields.
 */
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"

#include "foundation/json/src/JsonReader.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>

VoIpPushPayload::VoIpPushPayload(const QByteArray& serverId, qint64 recipientUserId,
    const QString& callerUserName, qint64 callerUserId, qint64 roomId)
    : PushPayload(PushPayloadType::VoIp, serverId, recipientUserId)
    , m_callerUserName(callerUserName)
    , m_callerUserId(callerUserId)
    , m_roomId(roomId)
{ }

QString VoIpPushPayload::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), PushPayload::toString());
    helper.append(QStringLiteral("m_callerUserName"), m_callerUserName);
    helper.append(QStringLiteral("m_callerUserId"), m_callerUserId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}

// baseJson() is not used because the recipient goes out as "calleeUserId" here, with no
// "recipientUserId" key. The caller is given by id only; the name is left out.
QJsonObject VoIpPushPayload::nonsensitiveDataToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), numberText(type().value()));
    json.insert(QStringLiteral("serverId"), serverIdText());
    json.insert(QStringLiteral("callerUserId"), numberText(m_callerUserId));
    json.insert(QStringLiteral("calleeUserId"), numberText(recipientUserId()));
    json.insert(QStringLiteral("roomId"), numberText(m_roomId));
    return json;
}

// Server and recipient appear twice, once under the base keys and once under the prefixed ones.
// For recipient 42, both "recipientUserId" and "callkit.calleeUserId" are "42".
QJsonObject VoIpPushPayload::toJson() const
{
    QJsonObject json = baseJson();
    json.insert(QStringLiteral("callkit.messageType"), QStringLiteral("incoming-call"));
    json.insert(QStringLiteral("callkit.serverId"), serverIdText());
    json.insert(QStringLiteral("callkit.callerUserId"), numberText(m_callerUserId));
    json.insert(QStringLiteral("callkit.calleeUserId"), numberText(recipientUserId()));
    json.insert(QStringLiteral("callkit.roomId"), numberText(m_roomId));
    // With an empty name the key is absent rather than present with an empty value.
    if (!m_callerUserName.isEmpty())
        json.insert(QStringLiteral("callkit.callerUserName"), m_callerUserName);
    return json;
}

VoIpPushPayload* VoIpPushPayload::fromJson(const QJsonObject& json)
{
    PushPayloadType type = PushPayloadType::Unknown;
    QByteArray serverId;
    qint64 recipientUserId = 0;
    if (!extractFromJson(json, &type, &serverId, &recipientUserId))
        return nullptr;
    // Only type 4 goes on from here; other kinds that extractFromJson() accepts are logged and
    // refused.
    if (type != PushPayloadType::VoIp) {
        qCritical() << "Unexpected type:" << type.name();
        return nullptr;
    }
    JsonReader reader(json);
    const QString callerUserName
        = reader.readString(QStringLiteral("callerUserName"), JsonReader::RequiredNotBlank);
    const qint64 callerUserId = reader.readInt64(QStringLiteral("callerUserId"));
    const qint64 roomId = reader.readInt64(QStringLiteral("roomId"));
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return nullptr;
    }
    return new VoIpPushPayload(serverId, recipientUserId, callerUserName, callerUserId, roomId);
}
