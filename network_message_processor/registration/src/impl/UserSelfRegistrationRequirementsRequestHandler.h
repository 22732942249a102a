#pragma once

#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Tells a prospective user whether he may register and whether he must verify an address
/// first. Needs no login.
class UserSelfRegistrationRequirementsRequestHandler : public RequestHandler
{
public:
    explicit UserSelfRegistrationRequirementsRequestHandler(
        const client_server_protocol::UserSelfRegistrationRequirementsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UserSelfRegistrationRequirementsRequest m_request;
};

} // namespace network_message_processor_impl
