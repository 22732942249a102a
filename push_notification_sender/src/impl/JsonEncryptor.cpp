/*
 * Serialises a JSON object in compact form, encrypts it under the stored key and returns Base64,
 * because raw cipher bytes cannot stand in a JSON string; the static form does this through a
 * temporary object.
 */
#include "push_notification_sender/src/impl/JsonEncryptor.h"

#include "qtaux_network/src/AesCrypt.h"

#include <QJsonDocument>

namespace push_notification_sender_impl {

JsonEncryptor::JsonEncryptor(const QByteArray& key)
    : m_key(key)
{ }

QString JsonEncryptor::encryptPayload(const QJsonObject& json) const
{
    AesCrypt crypt;
    const QByteArray encrypted
        = crypt.encrypt(QJsonDocument(json).toJson(QJsonDocument::Compact), m_key);
    return QString::fromLatin1(encrypted.toBase64());
}

QString JsonEncryptor::encryptPayload(const QJsonObject& json, const QByteArray& key)
{
    return JsonEncryptor(key).encryptPayload(json);
}

} // namespace push_notification_sender_impl
