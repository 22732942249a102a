#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>

namespace client_server_protocol {

/// The key with which the push sender encrypts the full payload of this session's
/// notifications; empty for none.
class SetPushNotificationEncryptionKeyRequest : public Request
{
public:
    SetPushNotificationEncryptionKeyRequest();
    SetPushNotificationEncryptionKeyRequest(int requestId, const QByteArray& encryptionKey);

    ArgList toArgs() const override;
    /// A failure log never shows the key.
    static SetPushNotificationEncryptionKeyRequest fromArgs(const ArgList& args);
    /// Shows the key only as its length.
    QString toString() const override;

    const QByteArray& encryptionKey() const { return m_encryptionKey; }

private:
    QByteArray m_encryptionKey;
};

class SetPushNotificationEncryptionKeyResponse
    : public ErrorOnlyResponse<SetPushNotificationEncryptionKeyResponse,
          NetworkMessageType::SetPushNotificationEncryptionKeyResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetPushNotificationEncryptionKeyResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
