#pragma once

#include "model/media_attachments/src/push_payload/PushPayload.h"

/// A payload of no known kind; it carries only the base fields.
class UnknownPushPayload : public PushPayload
{
public:
    UnknownPushPayload(const QByteArray& serverId, qint64 recipientUserId);

    QString toString() const override;
};
