/*
 * Declares the reading and the writing handler for the self-registration options. Each is built
 * from one request, keeps it, and turns it into a response when handle() is called through the
 * RequestHandler base.
 */
#pragma once

#include "client_server_protocol/src/server_property/user_self_registration_options/SetUserSelfRegistrationOptionsRequest.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers the stored self-registration options.
class UserSelfRegistrationOptionsRequestHandler : public RequestHandler
{
public:
    explicit UserSelfRegistrationOptionsRequestHandler(
        const client_server_protocol::UserSelfRegistrationOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    // Held by value, so handle() does not depend on the constructor's argument still being alive.
    client_server_protocol::UserSelfRegistrationOptionsRequest m_request;
};

/// Stores the request's self-registration options as sent; no client is told of the change.
class SetUserSelfRegistrationOptionsRequestHandler : public RequestHandler
{
public:
    explicit SetUserSelfRegistrationOptionsRequestHandler(
        const client_server_protocol::SetUserSelfRegistrationOptionsRequest& request);

    // Has the side effect of storing the options before it returns the response, so a second call
    // would store them again.
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserSelfRegistrationOptionsRequest m_request;
};

} // namespace network_message_processor_impl
