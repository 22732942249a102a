#pragma once

#include "model/media_attachments/src/push_payload/PushPayload.h"

/// The payload of an incoming-call notification.
class VoIpPushPayload : public PushPayload
{
public:
    VoIpPushPayload(const QByteArray& serverId, qint64 recipientUserId,
        const QString& callerUserName, qint64 callerUserId, qint64 roomId);

    QString callerUserName() const { return m_callerUserName; }
    qint64 callerUserId() const { return m_callerUserId; }
    qint64 roomId() const { return m_roomId; }

    QString toString() const override;
    /// Names the recipient "calleeUserId" and leaves out the caller's name.
    QJsonObject nonsensitiveDataToJson() const override;
    /// The base keys and the call under "callkit." keys.
    QJsonObject toJson() const override;

    static VoIpPushPayload* fromJson(const QJsonObject& json);

private:
    QString m_callerUserName;
    qint64 m_callerUserId;
    qint64 m_roomId;
};
