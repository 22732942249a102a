#pragma once

#include "client_server_protocol/src/user_intercom/UserIntercomSummariesRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Lists the merged intercom summary of every user who shares a room with the requester, the
/// requester included when he belongs to any room.
class UserIntercomSummariesRequestHandler : public RequestHandler
{
public:
    explicit UserIntercomSummariesRequestHandler(
        const client_server_protocol::UserIntercomSummariesRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UserIntercomSummariesRequest m_request;
};

} // namespace network_message_processor_impl
