#pragma once

#include "model/media_attachments/src/push_payload/PushPayloadType.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

/// The content of one mobile push notification: its kind, the sending server and the
/// recipient, extended by one subclass per kind. Every JSON value written is a string.
///
/// The readers and clone() return objects on the heap that the caller owns; null on failure.
class PushPayload
{
public:
    PushPayload(PushPayloadType type, const QByteArray& serverId, qint64 recipientUserId);
    virtual ~PushPayload() = default;

    PushPayloadType type() const { return m_type; }
    QByteArray serverId() const { return m_serverId; }
    qint64 recipientUserId() const { return m_recipientUserId; }

    virtual QString toString() const;
    /// The form that goes into every notification in the clear.
    virtual QJsonObject nonsensitiveDataToJson() const;
    /// The full form, sent only encrypted with the device's key.
    virtual QJsonObject toJson() const;

    /// A new object of the payload's class, chosen by the stored type number.
    PushPayload* clone() const;

    /// Reads "type", "serverId" and "recipientUserId"; on failure logs critically, leaves the
    /// outputs untouched and returns false.
    static bool extractFromJson(const QJsonObject& json, PushPayloadType* type,
        QByteArray* serverId, qint64* recipientUserId);
    /// The payload of the class that the "type" key names; an object without "type" is read as
    /// a legacy payload.
    static PushPayload* fromJson(const QString& text);

protected:
    /// The three base keys, each value a string.
    QJsonObject baseJson() const;
    static QString numberText(qint64 value);
    QString serverIdText() const;

private:
    PushPayloadType m_type;
    QByteArray m_serverId;
    qint64 m_recipientUserId;
};
