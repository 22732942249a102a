/*
 * Answers reads and writes of the self-registration options by passing them between the request
 * message and the server's property engine, with no state held beyond the request itself.
 */
#include "network_message_processor/server_settings/src/impl/UserSelfRegistrationOptionsRequestHandlers.h"

#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserSelfRegistrationOptionsRequestHandler::UserSelfRegistrationOptionsRequestHandler(
    const UserSelfRegistrationOptionsRequest& request)
    : m_request(request)
{ }

Response* UserSelfRegistrationOptionsRequestHandler::handle()
{
    // The default-constructed ResponseError means success. The response is allocated here and left
    // to the caller to own.
    return new UserSelfRegistrationOptionsResponse(m_request.requestId(), ResponseError(),
        server()->engine()->serverPropertyEngine()->userSelfRegistrationOptions());
}

SetUserSelfRegistrationOptionsRequestHandler::SetUserSelfRegistrationOptionsRequestHandler(
    const SetUserSelfRegistrationOptionsRequest& request)
    : m_request(request)
{ }

Response* SetUserSelfRegistrationOptionsRequestHandler::handle()
{
    // The record replaces the stored one whole. There is no merge with the old values, as there is
    // for settings that hold a password.
    server()->engine()->serverPropertyEngine()->setUserSelfRegistrationOptions(
        m_request.userSelfRegistrationOptions());
    // Built after the store call, so a client that has this answer reads the new options back.
    return new SetUserSelfRegistrationOptionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
