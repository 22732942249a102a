#pragma once

#include "client_server_protocol/src/call/StartCallRequest.h"
#include "network_message_processor/src/RequestHandler.h"
#include "serialization/src/FlatSet.h"

namespace network_message_processor_impl {

/// Rings the callees of a room on every device: a connected session gets an IncomingCallEvent,
/// a session without a connection a VoIP push. Callees outside the room (and the caller
/// himself) and callees logged in nowhere are reported back to the caller as ended calls. The
/// server keeps no call state; the reply never carries an error.
class StartCallRequestHandler : public RequestHandler
{
public:
    explicit StartCallRequestHandler(const client_server_protocol::StartCallRequest& request);

    client_server_protocol::Response* handle() override;

private:
    void sendCalleeIsWrongErrors(const FlatSet<qint64>& userIds) const;
    void sendIncomingCallEvent(qint64 calleeUserId) const;
    void sendIncomingCallEvent(UserSession* session) const;
    void sendVoIPPushNotification(UserSession* session) const;

    client_server_protocol::StartCallRequest m_request;
};

} // namespace network_message_processor_impl
