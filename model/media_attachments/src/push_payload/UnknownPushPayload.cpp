/*
 * Builds a payload of the Unknown type; with no JSON overrides, both of its JSON forms are the
 * inherited base keys.
 */
#include "model/media_attachments/src/push_payload/UnknownPushPayload.h"

#include "foundation/prime/src/ToStringHelper.h"

UnknownPushPayload::UnknownPushPayload(const QByteArray& serverId, qint64 recipientUserId)
    : PushPayload(PushPayloadType::Unknown, serverId, recipientUserId)
{ }

QString UnknownPushPayload::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), PushPayload::toString());
    return helper.toString();
}
