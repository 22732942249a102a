#pragma once

#include "client_server_protocol/src/user/UsersByUserIdsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The asked-for users without password hashes, and without the personal details of others
/// when the requester may not see them; in ascending id for as long as they fit one answer.
class UsersByUserIdsRequestHandler : public RequestHandler
{
public:
    explicit UsersByUserIdsRequestHandler(
        const client_server_protocol::UsersByUserIdsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UsersByUserIdsRequest m_request;
};

} // namespace network_message_processor_impl
