/*
 * Writes one user's administrator flag: handle() loads the user into a UserChange, replaces the
 * flag and applies the change, or answers an error naming the id when no such user is stored.
 */
#include "network_message_processor/users/src/impl/SetUserAdminRoleRequestHandler.h"

#include "engine/src/EngineError.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserAdminRoleRequestHandler::SetUserAdminRoleRequestHandler(
    const SetUserAdminRoleRequest& request)
    : m_request(request)
{ }

Response* SetUserAdminRoleRequestHandler::handle()
{
    UserChange change(m_request.userId(), server()->engine());
    if (change.isTargetMissing())
        return new SetUserAdminRoleResponse(m_request.requestId(),
            ResponseError(EngineError::msgUserNotFoundByUserId(m_request.userId())));
    // apply() writes the whole user, with the other fields as they were loaded above.
    change.setIsAdmin(m_request.isAdmin()).apply();
    return new SetUserAdminRoleResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
