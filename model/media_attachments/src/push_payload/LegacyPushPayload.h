#pragma once

#include "model/media_attachments/src/push_payload/PushPayload.h"

/// The older payload form; its reader needs no "type" key and takes the recipient from
/// "userId".
class LegacyPushPayload : public PushPayload
{
public:
    LegacyPushPayload(const QByteArray& serverId, qint64 userId, const QString& title,
        const QString& body, qint64 roomId);

    QString title() const { return m_title; }
    QString body() const { return m_body; }
    qint64 roomId() const { return m_roomId; }

    QString toString() const override;
    QJsonObject nonsensitiveDataToJson() const override;
    QJsonObject toJson() const override;

    static LegacyPushPayload* fromJson(const QJsonObject& json);

private:
    QString m_title;
    QString m_body;
    qint64 m_roomId;
};
