#pragma once

#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationError.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Creates the account a prospective user asks for, when self-registration is open and, where
/// the options ask for it, his address carries a live verification code. Needs no login and does
/// not log the new user in. Every refusal is an error value; validator texts are not sent.
class UserSelfRegistrationRequestHandler : public RequestHandler
{
public:
    explicit UserSelfRegistrationRequestHandler(
        const client_server_protocol::UserSelfRegistrationRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UserSelfRegistrationError registerUser() const;

    client_server_protocol::UserSelfRegistrationRequest m_request;
};

} // namespace network_message_processor_impl
