// The membership, basic permission, web client option and users-to-rooms chart handlers in the
// factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/memberships/src/impl/AddUserToPublicRoomRequestHandler.h"
#include "network_message_processor/memberships/src/impl/AddUserToPublicRoomsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/BasicGlobalPermissionsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/BasicPrivateRoomPermissionsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/BasicPublicRoomPermissionsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/RemoveUserFromPublicRoomRequestHandler.h"
#include "network_message_processor/memberships/src/impl/SetBasicGlobalPermissionsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/SetBasicPrivateRoomPermissionsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/SetBasicPublicRoomPermissionsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/SetPersonalRoomPermissionsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/SetWebClientOptionsRequestHandler.h"
#include "network_message_processor/memberships/src/impl/UsersToRoomsChartRequestHandler.h"
#include "network_message_processor/memberships/src/impl/WebClientOptionsRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Fills the loggedIn table, and no other, with one entry per message type. Each entry stores the
// address of a createRequestHandler instance, so no handler is built here. The key, the handler
// class and the request class of an entry belong together: the handler's constructor takes exactly
// that request class, while a wrong key would still compile and send a message to the wrong
// handler.
void addMembershipsRequestHandlers(RequestHandlerTables& tables)
{
    // Handles a single user and room pair, and answers without a list of rooms.
    tables.loggedIn.insert(NetworkMessageType::AddUserToPublicRoomRequest,
        &createRequestHandler<AddUserToPublicRoomRequestHandler, AddUserToPublicRoomRequest>);
    // The plural type has its own handler, which creates one membership per requested room id and
    // returns the ids.
    tables.loggedIn.insert(NetworkMessageType::AddUserToPublicRoomsRequest,
        &createRequestHandler<AddUserToPublicRoomsRequestHandler, AddUserToPublicRoomsRequest>);
    // Unlike the two adding handlers, this one looks the membership up first and answers an error
    // when there is none.
    tables.loggedIn.insert(NetworkMessageType::RemoveUserFromPublicRoomRequest,
        &createRequestHandler<RemoveUserFromPublicRoomRequestHandler,
            RemoveUserFromPublicRoomRequest>);
    // Changes an existing membership and does not create one: a user who is not in the room gets
    // an error.
    tables.loggedIn.insert(NetworkMessageType::SetPersonalRoomPermissionsRequest,
        &createRequestHandler<SetPersonalRoomPermissionsRequestHandler,
            SetPersonalRoomPermissionsRequest>);
    // The permission entries from here on come in pairs, a read and a Set request, both served by
    // the server property engine.
    tables.loggedIn.insert(NetworkMessageType::BasicGlobalPermissionsRequest,
        &createRequestHandler<BasicGlobalPermissionsRequestHandler, BasicGlobalPermissionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetBasicGlobalPermissionsRequest,
        &createRequestHandler<SetBasicGlobalPermissionsRequestHandler,
            SetBasicGlobalPermissionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::BasicPublicRoomPermissionsRequest,
        &createRequestHandler<BasicPublicRoomPermissionsRequestHandler,
            BasicPublicRoomPermissionsRequest>);
    // Stores the public-room value, while the entry above only reads it; the two keys differ just
    // by the Set prefix.
    tables.loggedIn.insert(NetworkMessageType::SetBasicPublicRoomPermissionsRequest,
        &createRequestHandler<SetBasicPublicRoomPermissionsRequestHandler,
            SetBasicPublicRoomPermissionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::BasicPrivateRoomPermissionsRequest,
        &createRequestHandler<BasicPrivateRoomPermissionsRequestHandler,
            BasicPrivateRoomPermissionsRequest>);
    // Private-room permissions have their own setter in the engine, so this entry cannot share the
    // public-room handler.
    tables.loggedIn.insert(NetworkMessageType::SetBasicPrivateRoomPermissionsRequest,
        &createRequestHandler<SetBasicPrivateRoomPermissionsRequestHandler,
            SetBasicPrivateRoomPermissionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::WebClientOptionsRequest,
        &createRequestHandler<WebClientOptionsRequestHandler, WebClientOptionsRequest>);
    // Passes the options as one value to the engine, so a request replaces them together.
    tables.loggedIn.insert(NetworkMessageType::SetWebClientOptionsRequest,
        &createRequestHandler<SetWebClientOptionsRequestHandler, SetWebClientOptionsRequest>);
    // This handler does its work in startAndDeleteLater(): it may take several event loop turns to
    // read authors, then a pool task builds the response and finalize() receives it.
    tables.loggedIn.insert(NetworkMessageType::UsersToRoomsChartRequest,
        &createRequestHandler<UsersToRoomsChartRequestHandler, UsersToRoomsChartRequest>);
}

} // namespace network_message_processor_impl
