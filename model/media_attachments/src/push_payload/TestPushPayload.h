#pragma once

#include "model/media_attachments/src/push_payload/PushPayload.h"

/// The payload of a test notification.
class TestPushPayload : public PushPayload
{
public:
    TestPushPayload(const QByteArray& serverId, qint64 recipientUserId, const QString& title,
        const QString& body);

    QString title() const { return m_title; }
    QString body() const { return m_body; }

    /// The visible text of every test notification; built once and shared.
    static const QString& defaultBody();

    QString toString() const override;
    QJsonObject toJson() const override;

    static TestPushPayload* fromJson(const QJsonObject& json);

private:
    QString m_title;
    QString m_body;
};
