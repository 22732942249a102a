#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace push_notification_sender_impl {

/// Turns a JSON object into the encrypted text that a push carries for the device: the Base64
/// of a fresh 16-byte IV followed by the AES-256-CTR encryption of the object's compact UTF-8
/// form, under the session's 32-byte payload key. A key of another size gives the empty text
/// (after the cipher's critical log), which the clients send all the same. Any thread, one
/// object at a time.
class JsonEncryptor
{
public:
    explicit JsonEncryptor(const QByteArray& key);

    QString encryptPayload(const QJsonObject& json) const;
    static QString encryptPayload(const QJsonObject& json, const QByteArray& key);

private:
    QByteArray m_key;
};

} // namespace push_notification_sender_impl
