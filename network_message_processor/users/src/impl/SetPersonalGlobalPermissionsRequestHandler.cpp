/*
 * Replaces one user's personal global permissions and answers in the same call, with an error when
 * the user does not exist.
 */
#include "network_message_processor/users/src/impl/SetPersonalGlobalPermissionsRequestHandler.h"

#include "engine/src/EngineError.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetPersonalGlobalPermissionsRequestHandler::SetPersonalGlobalPermissionsRequestHandler(
    const SetPersonalGlobalPermissionsRequest& request)
    : m_request(request)
{ }

Response* SetPersonalGlobalPermissionsRequestHandler::handle()
{
    UserChange change(m_request.userId(), server()->engine());
    // Must come before the properties are read and applied, which need an existing user.
    if (change.isTargetMissing())
        return new SetPersonalGlobalPermissionsResponse(m_request.requestId(),
            ResponseError(EngineError::msgUserNotFoundByUserId(m_request.userId())));
    // Starts from the user's present properties and changes one value, so that applying them
    // leaves the other properties as they were.
    UserProperties properties = change.properties();
    properties.setPersonalGlobalPermissions(m_request.personalGlobalPermissions());
    change.setProperties(properties).apply();
    return new SetPersonalGlobalPermissionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
