/*
 * Answers a user search in one synchronous pass: filter and sort all users by the phrase, cut the
 * result to the limit, then strip what the requester may not see. The stripping must come before
 * the response is built, as the response carries the list as it is.
 */
#include "network_message_processor/users/src/impl/SearchUserRequestHandler.h"

#include "client_server_protocol/src/user/search/SearchUserResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "model/users_rooms/src/UserList.h"
#include "model/users_rooms/src/UserSearchFilter.h"
#include "model/users_rooms/src/UserSet.h"
#include "permissions/src/CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

constexpr qint64 kMaxFoundUsers = 10;

} // namespace

SearchUserRequestHandler::SearchUserRequestHandler(const SearchUserRequest& request)
    : m_request(request)
{ }

Response* SearchUserRequestHandler::handle()
{
    Engine* engine = server()->engine();
    UserList found(UserSearchFilter::filteredAndSortedBySearchPhrase(
        engine->userEngine()->allUsers().users(), m_request.searchPhrase(), kMaxFoundUsers));
    // Done for every requester, whatever the permission below says.
    found.clearPasswordHashesForAllUsers();
    const CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher canSeeDetails(
        userId(), engine);
    // The requester's own id is the exception: their own entry keeps its details even when the
    // permission is denied.
    if (canSeeDetails.permission().isDenied())
        found.clearPersonalDetailsForAllUsers({ userId() });
    return new SearchUserResponse(m_request.requestId(), found);
}

} // namespace network_message_processor_impl
