/*
 * Gives the push payload classes their shared fields, JSON keys, copying and parsing. Text enters
 * through fromJson(), which looks at "type" and hands the object to one subclass reader; the typed
 * readers come back to extractFromJson() for the base keys and then read their own. In the other
 * direction, subclasses build on baseJson() and the text helpers. A new kind needs a case in both
 * clone() and fromJson(), besides its entries in PushPayloadType.
 */
#include "model/media_attachments/src/push_payload/PushPayload.h"

#include "foundation/json/src/JsonReader.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "model/media_attachments/src/push_payload/LegacyPushPayload.h"
#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/UnknownPushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

/// A copy of the payload as the class its type number names. A payload whose real class is
/// not that one (a base object built directly) is copied as it is rather than cast wrongly.
template <typename T> PushPayload* copyAs(const PushPayload& payload)
{
    // The cast also succeeds for a class derived from T, and such an object would be copied as a
    // plain T.
    if (const auto* concrete = dynamic_cast<const T*>(&payload))
        return new T(*concrete);
    // Only the base fields are copied here, including the stored type number.
    return new PushPayload(payload);
}

} // namespace

PushPayload::PushPayload(PushPayloadType type, const QByteArray& serverId, qint64 recipientUserId)
    : m_type(type)
    , m_serverId(serverId)
    , m_recipientUserId(recipientUserId)
{ }

QString PushPayload::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_type"), static_cast<int>(m_type.value()));
    helper.append(QStringLiteral("m_serverId"), m_serverId);
    helper.append(QStringLiteral("m_recipientUserId"), m_recipientUserId);
    return helper.toString();
}

QJsonObject PushPayload::nonsensitiveDataToJson() const { return baseJson(); }

QJsonObject PushPayload::toJson() const { return baseJson(); }

// The copy is made through the concrete class's copy constructor, so a subclass field is carried
// over without any change here.
PushPayload* PushPayload::clone() const
{
    switch (m_type.value()) {
    case PushPayloadType::Unknown:
        return copyAs<UnknownPushPayload>(*this);
    case PushPayloadType::Test:
        return copyAs<TestPushPayload>(*this);
    case PushPayloadType::TextMessage:
        return copyAs<TextMessagePushPayload>(*this);
    case PushPayloadType::Nudge:
        return copyAs<NudgePushPayload>(*this);
    case PushPayloadType::VoIp:
        return copyAs<VoIpPushPayload>(*this);
    case PushPayloadType::Legacy:
        return copyAs<LegacyPushPayload>(*this);
    }
    // Reached only when the stored number matches no enumerator; the copy keeps server and
    // recipient but takes the Unknown type.
    qCritical() << "Unhandled case:" << m_type.name();
    return new UnknownPushPayload(m_serverId, m_recipientUserId);
}

// Values are read into locals and assigned to the outputs only after the last check, so a caller
// never sees a half-filled result.
bool PushPayload::extractFromJson(
    const QJsonObject& json, PushPayloadType* type, QByteArray* serverId, qint64* recipientUserId)
{
    JsonReader reader(json);
    const qint32 typeValue = reader.readInt32(QStringLiteral("type"));
    const QByteArray readServerId = reader.readHexEncodedByteArray(QStringLiteral("serverId"));
    const qint64 readRecipientUserId = reader.readInt64(QStringLiteral("recipientUserId"));
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return false;
    }
    const PushPayloadType readType = PushPayloadType::fromInt(typeValue);
    // Both an explicit 0 and a number outside the enumeration arrive here as Unknown. For 9,
    // fromInt() has already logged once; for 0, this is the only message. Legacy passes, so
    // callers still compare the type with their own.
    if (readType == PushPayloadType::Unknown) {
        qCritical() << "Unexpected typeValue:" << typeValue;
        return false;
    }
    *type = readType;
    *serverId = readServerId;
    *recipientUserId = readRecipientUserId;
    return true;
}

PushPayload* PushPayload::fromJson(const QString& text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Qt returns a null document when the text cannot be parsed.
    if (document.isNull()) {
        qCritical() << "Wrong json:" << text;
        return nullptr;
    }
    // A document holding an array gives an object without keys, which fails as a legacy one.
    const QJsonObject object = document.object();
    if (!object.contains(QStringLiteral("type")))
        return LegacyPushPayload::fromJson(object);

    JsonReader reader(object);
    // The type is read here only to pick the class; the chosen reader reads and checks it again,
    // so it can also be called directly.
    const qint32 typeValue = reader.readInt32(QStringLiteral("type"));
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return nullptr;
    }
    switch (typeValue) {
    case PushPayloadType::Test:
        return TestPushPayload::fromJson(object);
    case PushPayloadType::TextMessage:
        return TextMessagePushPayload::fromJson(object);
    case PushPayloadType::Nudge:
        return NudgePushPayload::fromJson(object);
    case PushPayloadType::VoIp:
        return VoIpPushPayload::fromJson(object);
    // Unknown (0) and Legacy (5) have no case above and end here too, as does a number outside the
    // enumeration.
    default:
        qCritical() << "Unhandled case:" << typeValue;
        return nullptr;
    }
}

// For a nudge from server bytes 0A FF to user 42 this gives "type": "3", "serverId": "0aff" and
// "recipientUserId": "42".
QJsonObject PushPayload::baseJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), numberText(m_type.value()));
    json.insert(QStringLiteral("serverId"), serverIdText());
    json.insert(QStringLiteral("recipientUserId"), numberText(m_recipientUserId));
    return json;
}

// Text keeps every digit of a 64-bit id. A JSON parser that stores numbers as doubles would turn
// 9007199254740993 into 9007199254740992.
QString PushPayload::numberText(qint64 value) { return QString::number(value); }

QString PushPayload::serverIdText() const { return QString::fromLatin1(m_serverId.toHex()); }
