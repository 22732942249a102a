// The user management handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "network_message_processor/users/src/impl/CreateUserRequestHandler.h"
#include "network_message_processor/users/src/impl/ForceUserToChangeItsPasswordRequestHandler.h"
#include "network_message_processor/users/src/impl/ImportUsersRequestHandler.h"
#include "network_message_processor/users/src/impl/SearchUserRequestHandler.h"
#include "network_message_processor/users/src/impl/SetPersonalGlobalPermissionsRequestHandler.h"
#include "network_message_processor/users/src/impl/SetUserAdminRoleRequestHandler.h"
#include "network_message_processor/users/src/impl/SetUserNameRequestHandler.h"
#include "network_message_processor/users/src/impl/SetUserPasswordRequestHandler.h"
#include "network_message_processor/users/src/impl/SetUserProfileFieldsRequestHandler.h"
#include "network_message_processor/users/src/impl/SetUserStatusRequestHandler.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Fills the `loggedIn` table: each of the ten entries maps a message type to createRequestHandler
// instantiated for one handler class and its request class. The compiler cannot tell whether the
// message type fits the two classes, as all entries share one function type; a wrong key would
// show up when such a message arrives. A new user request needs an entry here besides its handler
// class.
void addUsersRequestHandlers(RequestHandlerTables& tables)
{
    tables.loggedIn.insert(NetworkMessageType::CreateUserRequest,
        &createRequestHandler<CreateUserRequestHandler, CreateUserRequest>);
    tables.loggedIn.insert(NetworkMessageType::ImportUsersRequest,
        &createRequestHandler<ImportUsersRequestHandler, ImportUsersRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetUserNameRequest,
        &createRequestHandler<SetUserNameRequestHandler, SetUserNameRequest>);
    // Registered like the others, although this handler overrides startAndDeleteLater() instead of
    // handle(): its answer waits for work on the password pool and so cannot be returned from a
    // single call.
    tables.loggedIn.insert(NetworkMessageType::SetUserPasswordRequest,
        &createRequestHandler<SetUserPasswordRequestHandler, SetUserPasswordRequest>);
    tables.loggedIn.insert(NetworkMessageType::ForceUserToChangeItsPasswordRequest,
        &createRequestHandler<ForceUserToChangeItsPasswordRequestHandler,
            ForceUserToChangeItsPasswordRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetUserAdminRoleRequest,
        &createRequestHandler<SetUserAdminRoleRequestHandler, SetUserAdminRoleRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetUserStatusRequest,
        &createRequestHandler<SetUserStatusRequestHandler, SetUserStatusRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetUserProfileFieldsRequest,
        &createRequestHandler<SetUserProfileFieldsRequestHandler, SetUserProfileFieldsRequest>);
    // Role, status, profile fields and personal permissions each have a message and a handler of
    // their own, so that one request replaces its own part of the user and leaves the rest as
    // stored.
    tables.loggedIn.insert(NetworkMessageType::SetPersonalGlobalPermissionsRequest,
        &createRequestHandler<SetPersonalGlobalPermissionsRequestHandler,
            SetPersonalGlobalPermissionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::SearchUserRequest,
        &createRequestHandler<SearchUserRequestHandler, SearchUserRequest>);
}

} // namespace network_message_processor_impl
