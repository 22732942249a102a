#pragma once

#include "client_server_protocol/src/presence_status/PresenceStatusesRequest.h"
#include "client_server_protocol/src/presence_status/SetIdleStateRequest.h"
#include "client_server_protocol/src/presence_status/SetPresenceStatusRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The final presence statuses of the users the requester may see (administrators: everyone;
/// others: whoever shares a room with them; always the requester himself), limited to the ids
/// the request names unless it names none. Ids he may not see are left out without notice.
class PresenceStatusesRequestHandler : public RequestHandler
{
public:
    explicit PresenceStatusesRequestHandler(
        const client_server_protocol::PresenceStatusesRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::PresenceStatusesRequest m_request;
};

/// Stores the status the requester chose for himself; his observers hear of the resulting
/// final status from the presence manager. The value is taken as it is.
class SetPresenceStatusRequestHandler : public RequestHandler
{
public:
    explicit SetPresenceStatusRequestHandler(
        const client_server_protocol::SetPresenceStatusRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetPresenceStatusRequest m_request;
};

/// Marks the requester's own session idle or active; the presence manager takes it into the
/// final status.
class SetIdleStateRequestHandler : public RequestHandler
{
public:
    explicit SetIdleStateRequestHandler(const client_server_protocol::SetIdleStateRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetIdleStateRequest m_request;
};

} // namespace network_message_processor_impl
