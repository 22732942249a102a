/*
 * Answers a request for users by id. The users found are stripped of what the requester may not
 * see, then cut to what fits one answer, and only then put into the response.
 */
#include "network_message_processor/entity_sync/src/impl/UsersByUserIdsRequestHandler.h"

#include "client_server_protocol/src/user/UsersByUserIdsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserList.h"
#include "model/users_rooms/src/UserSet.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "permissions/src/CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

UsersByUserIdsRequestHandler::UsersByUserIdsRequestHandler(const UsersByUserIdsRequest& request)
    : m_request(request)
{ }

Response* UsersByUserIdsRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    UserList users(engine->userEngine()->usersByUserIds(m_request.userIds()).users());
    // Unconditional, unlike the step below: no permission lets a password hash through, not even
    // the requester's own.
    users.clearPasswordHashesForAllUsers();
    // The permission is looked up anew for each request, so a change in it shows in the next
    // answer.
    if (CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher(userId(), engine)
            .permission()
            .isDenied()) {
        // The permission concerns other users' details, hence the requester's own id in the call.
        users.clearPersonalDetailsForAllUsers({ userId() });
    }
    // Measured as they travel: without hashes and, where hidden, without personal details.
    return new UsersByUserIdsResponse(m_request.requestId(),
        UserSet(takeWithinAnswerSize(
            users.users(), [](const User& user) { return EncodedSize::of(user); })));
}

} // namespace network_message_processor_impl
