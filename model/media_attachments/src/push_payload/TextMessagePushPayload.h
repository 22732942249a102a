/*
 * Declares a payload that joins visible text with the ids of a room and a message. It has no
 * setters: values come in through the constructor, directly or by way of fromJson(), and leave
 * through the getters and the two JSON forms.
 */
#pragma once

#include "model/media_attachments/src/push_payload/PushPayload.h"

/// The payload of a new-message notification.
class TextMessagePushPayload : public PushPayload
{
public:
    TextMessagePushPayload(const QByteArray& serverId, qint64 recipientUserId, const QString& title,
        const QString& body, qint64 roomId, qint64 textMessageId);

    QString title() const { return m_title; }
    QString body() const { return m_body; }
    qint64 roomId() const { return m_roomId; }
    qint64 textMessageId() const { return m_textMessageId; }

    /// The visible text of every new-message notification; built once and shared.
    static const QString& defaultBody();

    QString toString() const override;
    QJsonObject nonsensitiveDataToJson() const override;
    QJsonObject toJson() const override;

    // Gives null if the type is another kind or a field is refused.
    static TextMessagePushPayload* fromJson(const QJsonObject& json);

private:
    QString m_title;
    QString m_body;
    qint64 m_roomId;
    qint64 m_textMessageId;
};
