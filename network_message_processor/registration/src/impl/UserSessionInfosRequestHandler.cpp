/*
 * Looks up the requested user's sessions in the server's session pool, turns each into its public
 * description and sends the list back with the user's id.
 */
#include "network_message_processor/registration/src/impl/UserSessionInfosRequestHandler.h"

#include "client_server_protocol/src/user_session/UserSessionInfosResponse.h"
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
    QList<UserSessionInfo> infos;
    for (const UserSession* session :
        server()->userSessionPool()->userSessionsByUserId(m_request.userId())) {
        infos.append(UserSessionUtil::toUserSessionInfo(session));
    }
    // With no session found the list is empty and the answer keeps the same form, with the same
    // default-constructed ResponseError.
    return new UserSessionInfosResponse(
        m_request.requestId(), ResponseError(), m_request.userId(), UserSessionInfoList(infos));
}

} // namespace network_message_processor_impl
