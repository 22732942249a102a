#include "network_message_processor/registration/src/impl/DeleteUserSessionRequestHandler.h"

#include "permissions/src/AdminActionPermissionWatcher.h"
#include "permissions/src/Permission.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

DeleteUserSessionRequestHandler::DeleteUserSessionRequestHandler(
    const DeleteUserSessionRequest& request)
    : m_request(request)
{ }

Response* DeleteUserSessionRequestHandler::handle()
{
    UserSession* session = server()->userSessionPool()->findUserSessionByUserSessionIdHash(
        m_request.userSessionIdHash());
    if (!session) {
        return new DeleteUserSessionResponse(m_request.requestId(), ResponseError());
    }
    // A suspended administrator keeps his flag but none of its rights.
    if (session->userId() != userId()
        && AdminActionPermissionWatcher(userId(), server()->engine()).permission().isDenied()) {
        return new DeleteUserSessionResponse(
            m_request.requestId(), ResponseError(Permission::denied().displayText()));
    }
    // Deferred, so that this answer is queued before the session's end closes its connections,
    // the requester's own among them when he ends his current session.
    session->deleteLater();
    return new DeleteUserSessionResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
