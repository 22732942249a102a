/*
 * Copies the push notification key from the request to the requester's session and answers without
 * an error.
 */
#include "network_message_processor/handshake_login/src/impl/SetPushNotificationEncryptionKeyRequestHandler.h"

#include "network_message_processor/handshake_login/src/impl/RequesterSessionSetting.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetPushNotificationEncryptionKeyRequestHandler::SetPushNotificationEncryptionKeyRequestHandler(
    const SetPushNotificationEncryptionKeyRequest& request)
    : m_request(request)
{ }

Response* SetPushNotificationEncryptionKeyRequestHandler::handle()
{
    const SetPushNotificationEncryptionKeyRequest& request = m_request;
    // The lambda captures the request by reference, which holds because the helper runs it before
    // returning and does not keep it.
    applyToRequesterSession(*this, [&request](UserSession* userSession) {
        userSession->setPushNotificationEncryptionKey(request.encryptionKey());
    });
    return new SetPushNotificationEncryptionKeyResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
