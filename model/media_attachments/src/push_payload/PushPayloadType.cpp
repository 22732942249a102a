/*
 * Wraps the payload kind so that numbers from outside are checked before they become an
 * enumerator. A new kind must be added to the switches in both fromInt() and name().
 */
#include "model/media_attachments/src/push_payload/PushPayloadType.h"

#include <QDebug>

// Not explicit, so a bare enumerator converts by itself in comparisons such as type !=
// PushPayloadType::Nudge.
PushPayloadType::PushPayloadType(Value value)
    : m_value(value)
{ }

PushPayloadType PushPayloadType::fromInt(int intValue)
{
    switch (intValue) {
    // Unknown is a listed value, so 0 returns it without a log entry, while 9 logs and then
    // returns the same kind.
    case Unknown:
    case Test:
    case TextMessage:
    case Nudge:
    case VoIp:
    case Legacy:
        return PushPayloadType(static_cast<Value>(intValue));
    default:
        qCritical() << "Unexpected intValue:" << intValue;
        return PushPayloadType(Unknown);
    }
}

QString PushPayloadType::name() const
{
    switch (m_value) {
    case Unknown:
        return QStringLiteral("UnknownPushPayload");
    case Test:
        return QStringLiteral("TestPushPayload");
    case TextMessage:
        return QStringLiteral("TextMessagePushPayload");
    case Nudge:
        return QStringLiteral("NudgePushPayload");
    case VoIp:
        return QStringLiteral("VoIpPushPayload");
    case Legacy:
        return QStringLiteral("LegacyPushPayload");
    }
    qCritical() << "Unhandled case:" << static_cast<int>(m_value);
    return QString::number(static_cast<int>(m_value));
}
