#pragma once

#include "client_server_protocol/src/user_registration/IsUserNameAvailableRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Tells a prospective user whether a name could be his: valid in form and not taken. Needs no
/// login and never answers with an error.
class IsUserNameAvailableRequestHandler : public RequestHandler
{
public:
    explicit IsUserNameAvailableRequestHandler(
        const client_server_protocol::IsUserNameAvailableRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::IsUserNameAvailableRequest m_request;
};

} // namespace network_message_processor_impl
