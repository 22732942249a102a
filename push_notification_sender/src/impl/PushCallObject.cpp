/*
 * Builds the JSON object that describes a call from a VoIP payload, with the caller's name as the
 * one optional field.
 */
#include "push_notification_sender/src/impl/PushCallObject.h"

#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"

namespace push_notification_sender_impl {

QJsonObject pushCallObject(const VoIpPushPayload& payload, CallerName callerName)
{
    // The 64-bit ids go in as strings, so a reader that holds JSON numbers as doubles, exact only
    // up to 2^53, cannot round them.
    QJsonObject call {
        { QStringLiteral("serverId"), QString::fromLatin1(payload.serverId().toHex()) },
        { QStringLiteral("callerUserId"), QString::number(payload.callerUserId()) },
        { QStringLiteral("calleeUserId"), QString::number(payload.recipientUserId()) },
        { QStringLiteral("roomId"), QString::number(payload.roomId()) },
    };
    // A call from a deleted user has no name to show.
    if (callerName == CallerName::IncludedWhenKnown && !payload.callerUserName().isEmpty())
        call.insert(QStringLiteral("callerUserName"), payload.callerUserName());
    return call;
}

} // namespace push_notification_sender_impl
