/*
 * Sets one user's account status by loading the user, replacing the status and writing the whole
 * user back; an id without a user is answered with an error instead.
 */
#include "network_message_processor/users/src/impl/SetUserStatusRequestHandler.h"

#include "engine/src/EngineError.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserStatusRequestHandler::SetUserStatusRequestHandler(const SetUserStatusRequest& request)
    : m_request(request)
{ }

Response* SetUserStatusRequestHandler::handle()
{
    UserChange change(m_request.userId(), server()->engine());
    if (change.isTargetMissing())
        return new SetUserStatusResponse(m_request.requestId(),
            ResponseError(EngineError::msgUserNotFoundByUserId(m_request.userId())));
    // No transition is checked at this point: whatever status the request carries is stored.
    change.setStatus(m_request.userStatus()).apply();
    return new SetUserStatusResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
