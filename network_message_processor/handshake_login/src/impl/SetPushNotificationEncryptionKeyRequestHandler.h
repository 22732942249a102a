#pragma once

#include "client_server_protocol/src/push_notifications/SetPushNotificationEncryptionKeyRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Sets the key with which push notifications of the requester's session are encrypted.
class SetPushNotificationEncryptionKeyRequestHandler : public RequestHandler
{
public:
    explicit SetPushNotificationEncryptionKeyRequestHandler(
        const client_server_protocol::SetPushNotificationEncryptionKeyRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetPushNotificationEncryptionKeyRequest m_request;
};

} // namespace network_message_processor_impl
