/*
 * Answers whether a user name passes the form check and belongs to no existing user. The answer
 * reserves nothing: the name can be taken before the client registers, which is why the
 * registration handler makes its own checks.
 */
#include "network_message_processor/registration/src/impl/IsUserNameAvailableRequestHandler.h"

#include "client_server_protocol/src/user_registration/IsUserNameAvailableResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "foundation/input_validators/src/UserNameInputValidator.h"
#include "model/users_rooms/src/User.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

IsUserNameAvailableRequestHandler::IsUserNameAvailableRequestHandler(
    const IsUserNameAvailableRequest& request)
    : m_request(request)
{ }

Response* IsUserNameAvailableRequestHandler::handle()
{
    const UserNameInputValidator validator;
    // The form is checked first, so the user look-up runs only for a valid name. A malformed name
    // and a taken one both give false, and the client cannot tell them apart.
    const bool isAvailable = validator.validate(m_request.userName()).isValid()
        && server()->engine()->userEngine()->findUserByUserName(m_request.userName()).isNull();
    return new IsUserNameAvailableResponse(m_request.requestId(), isAvailable);
}

} // namespace network_message_processor_impl
