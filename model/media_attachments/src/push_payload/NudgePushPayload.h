#pragma once

#include "model/media_attachments/src/push_payload/PushPayload.h"

/// The payload of a nudge notification.
class NudgePushPayload : public PushPayload
{
public:
    NudgePushPayload(const QByteArray& serverId, qint64 recipientUserId, const QString& title,
        const QString& body, qint64 roomId, qint64 senderUserId);

    QString title() const { return m_title; }
    QString body() const { return m_body; }
    qint64 roomId() const { return m_roomId; }
    qint64 senderUserId() const { return m_senderUserId; }

    /// The visible text of every nudge notification; built once and shared.
    static const QString& defaultBody();

    QString toString() const override;
    QJsonObject nonsensitiveDataToJson() const override;
    QJsonObject toJson() const override;

    static NudgePushPayload* fromJson(const QJsonObject& json);

private:
    QString m_title;
    QString m_body;
    qint64 m_roomId;
    qint64 m_senderUserId;
};
