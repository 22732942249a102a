/*
 * Carries an encryption key as raw bytes behind the request id. The key text stays out of the
 * failure log through masking by position, and out of toString, which gives the size alone. The
 * length is not checked while decoding, so code that uses the key must accept or reject it there.
 */
#include "client_server_protocol/src/push_notifications/SetPushNotificationEncryptionKeyRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// The key is a secret: the failure log shows only its type and size.
const QList<int> SecretIndexes = { 1 };

} // namespace

SetPushNotificationEncryptionKeyRequest::SetPushNotificationEncryptionKeyRequest()
    : Request(NetworkMessageType::SetPushNotificationEncryptionKeyRequest)
{ }

SetPushNotificationEncryptionKeyRequest::SetPushNotificationEncryptionKeyRequest(
    int requestId, const QByteArray& encryptionKey)
    : Request(NetworkMessageType::SetPushNotificationEncryptionKeyRequest, requestId)
    , m_encryptionKey(encryptionKey)
{ }

ArgList SetPushNotificationEncryptionKeyRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Sent as bytes and not as a string, because a key may hold values that do not survive a text
    // conversion. It sits at index 1, the one that SecretIndexes masks.
    args.appendByteArray(m_encryptionKey);
    return args;
}

SetPushNotificationEncryptionKeyRequest SetPushNotificationEncryptionKeyRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray encryptionKey = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return SetPushNotificationEncryptionKeyRequest();
    }
    return SetPushNotificationEncryptionKeyRequest(requestId, encryptionKey);
}

QString SetPushNotificationEncryptionKeyRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    // A key of 32 bytes shows as 32, and an empty one as 0, which is enough to tell whether a key
    // was set.
    helper.append(QStringLiteral("m_encryptionKey.size()"), qint64(m_encryptionKey.size()));
    return helper.toString();
}

} // namespace client_server_protocol
