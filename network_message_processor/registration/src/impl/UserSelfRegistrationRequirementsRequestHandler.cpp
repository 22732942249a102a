/*
 * Answers from the stored registration options alone: the two flags are read from the server
 * property engine when the request is handled and go back under the request's id.
 */
#include "network_message_processor/registration/src/impl/UserSelfRegistrationRequirementsRequestHandler.h"

#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserSelfRegistrationRequirementsRequestHandler::UserSelfRegistrationRequirementsRequestHandler(
    const UserSelfRegistrationRequirementsRequest& request)
    : m_request(request)
{ }

Response* UserSelfRegistrationRequirementsRequestHandler::handle()
{
    // Both flags come from this one local object, so the answer describes a single state of the
    // options rather than two separate reads.
    const UserSelfRegistrationOptions options
        = server()->engine()->serverPropertyEngine()->userSelfRegistrationOptions();
    return new UserSelfRegistrationRequirementsResponse(m_request.requestId(),
        options.isUserSelfRegistrationEnabled(), options.isEmailVerificationRequired());
}

} // namespace network_message_processor_impl
