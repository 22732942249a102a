/*
 * Carries the title and body of a test notification on top of the base fields. The full JSON form
 * adds both texts to the base keys; the nonsensitive form is not overridden, so it holds the base
 * keys alone. Reading checks the base keys and the type first, then the two texts, and builds an
 * object only if all of them are accepted.
 */
#include "model/media_attachments/src/push_payload/TestPushPayload.h"

#include "foundation/json/src/JsonReader.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>

TestPushPayload::TestPushPayload(
    const QByteArray& serverId, qint64 recipientUserId, const QString& title, const QString& body)
    : PushPayload(PushPayloadType::Test, serverId, recipientUserId)
    , m_title(title)
    , m_body(body)
{ }

const QString& TestPushPayload::defaultBody()
{
    // Built on the first call and kept until program exit, so callers may hold the reference.
    static const QString text = QStringLiteral("Test Push Notification");
    return text;
}

QString TestPushPayload::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), PushPayload::toString());
    helper.append(QStringLiteral("m_title"), m_title);
    helper.append(QStringLiteral("m_body"), m_body);
    return helper.toString();
}

QJsonObject TestPushPayload::toJson() const
{
    QJsonObject json = baseJson();
    json.insert(QStringLiteral("title"), m_title);
    json.insert(QStringLiteral("body"), m_body);
    return json;
}

TestPushPayload* TestPushPayload::fromJson(const QJsonObject& json)
{
    PushPayloadType type = PushPayloadType::Unknown;
    QByteArray serverId;
    qint64 recipientUserId = 0;
    if (!extractFromJson(json, &type, &serverId, &recipientUserId))
        return nullptr;
    // Another known kind, such as type 2, gets through extractFromJson() and is stopped here.
    if (type != PushPayloadType::Test) {
        qCritical() << "Unexpected type:" << type.name();
        return nullptr;
    }
    JsonReader reader(json);
    const QString title = reader.readString(QStringLiteral("title"), JsonReader::RequiredNotBlank);
    const QString body = reader.readString(QStringLiteral("body"), JsonReader::RequiredNotBlank);
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return nullptr;
    }
    return new TestPushPayload(serverId, recipientUserId, title, body);
}
