#pragma once

#include "permissions/src/Permission.h"

#include <QtGlobal>

class Engine;

namespace client_server_protocol {
class CreateTextMessageRequest;
class NetworkMessage;
class UpdateTextMessageRequest;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// Maps one received message of a logged-in user to one permission decision, through the
/// permission watcher that guards the operation; unknown types are denied. A short-lived value
/// made for one check; main thread only, reads the engine synchronously.
class PermissionChecker
{
public:
    PermissionChecker(qint64 requesterUserId, Engine* engine);

    Permission checkPermission(const client_server_protocol::NetworkMessage& message) const;

private:
    Permission checkCreateAttachment(qint64 roomId, qint64 textMessageId) const;
    Permission checkCreateTextMessage(
        const client_server_protocol::CreateTextMessageRequest& request) const;
    Permission checkUpdateTextMessage(
        const client_server_protocol::UpdateTextMessageRequest& request) const;
    Permission checkUserSessionInfos(qint64 userId) const;

    qint64 m_requesterUserId;
    Engine* m_engine;
};

} // namespace network_message_processor_impl
