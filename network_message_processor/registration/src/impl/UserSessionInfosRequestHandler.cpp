#include "network_message_processor/registration/src/impl/UserSessionInfosRequestHandler.h"

#include "client_server_protocol/src/user_session/UserSessionInfosResponse.h"
#include "permissions/src/AdminActionPermissionWatcher.h"
#include "permissions/src/Permission.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserSessionInfosRequestHandler::UserSessionInfosRequestHandler(
    const UserSessionInfosRequest& request)
    : m_request(request)
{ }

Response* UserSessionInfosRequestHandler::handle()
{
    // The permission rule admits an administrator by his flag alone; a suspended one must not
    // see other users' sessions.
    if (m_request.userId() != userId()
        && AdminActionPermissionWatcher(userId(), server()->engine()).permission().isDenied()) {
        return new UserSessionInfosResponse(m_request.requestId(),
            ResponseError(Permission::denied().displayText()), m_request.userId(),
            UserSessionInfoList());
    }
    QList<UserSessionInfo> infos;
    for (const UserSession* session :
        server()->userSessionPool()->userSessionsByUserId(m_request.userId())) {
        infos.append(UserSessionUtil::toUserSessionInfo(session));
    }
    return new UserSessionInfosResponse(
        m_request.requestId(), ResponseError(), m_request.userId(), UserSessionInfoList(infos));
}

} // namespace network_message_processor_impl
