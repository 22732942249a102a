// The room and membership flag handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/rooms/src/impl/ClearChatHistoryRequestHandler.h"
#include "network_message_processor/rooms/src/impl/ClonePublicRoomRequestHandler.h"
#include "network_message_processor/rooms/src/impl/CreatePrivateRoomRequestHandler.h"
#include "network_message_processor/rooms/src/impl/CreatePublicRoomRequestHandler.h"
#include "network_message_processor/rooms/src/impl/DeleteRoomRequestHandler.h"
#include "network_message_processor/rooms/src/impl/MembershipFlagRequestHandlers.h"
#include "network_message_processor/rooms/src/impl/RenamePublicRoomRequestHandler.h"
#include "network_message_processor/rooms/src/impl/RoomPropertyFlagRequestHandlers.h"
#include "network_message_processor/rooms/src/impl/SetRoomPictureRequestHandler.h"
#include "network_message_processor/rooms/src/impl/SetSpecificRoomPermissionsRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Enters one creator function per message type into the table for logged-in users. Each entry is
// the address of a createRequestHandler instance, so no handler is built here. The two template
// arguments belong together: the second is the request type that the first one's constructor
// takes. A new room request needs its own entry here besides its handler class.
void addRoomsRequestHandlers(RequestHandlerTables& tables)
{
    // Creation belongs among the logged-in entries because the handler makes the requester, known
    // by userId(), the first member and moderator.
    tables.loggedIn.insert(NetworkMessageType::CreatePublicRoomRequest,
        &createRequestHandler<CreatePublicRoomRequestHandler, CreatePublicRoomRequest>);
    // The same message type covers both a first private room and the reopening of an archived one;
    // the handler tells them apart.
    tables.loggedIn.insert(NetworkMessageType::CreatePrivateRoomRequest,
        &createRequestHandler<CreatePrivateRoomRequestHandler, CreatePrivateRoomRequest>);
    // Cloning has its own type because it starts from an existing room's members instead of from
    // the requester alone.
    tables.loggedIn.insert(NetworkMessageType::ClonePublicRoomRequest,
        &createRequestHandler<ClonePublicRoomRequestHandler, ClonePublicRoomRequest>);
    tables.loggedIn.insert(NetworkMessageType::DeleteRoomRequest,
        &createRequestHandler<DeleteRoomRequestHandler, DeleteRoomRequest>);
    tables.loggedIn.insert(NetworkMessageType::RenamePublicRoomRequest,
        &createRequestHandler<RenamePublicRoomRequestHandler, RenamePublicRoomRequest>);
    tables.loggedIn.insert(NetworkMessageType::ClearChatHistoryRequest,
        &createRequestHandler<ClearChatHistoryRequestHandler, ClearChatHistoryRequest>);
    // This entry and the next two lead to handlers that share setRoomPropertyFlag and differ in
    // the property they name, so a further room flag would follow the same pattern.
    tables.loggedIn.insert(NetworkMessageType::SetAutoAddNewUsersToRoomRequest,
        &createRequestHandler<SetAutoAddNewUsersToRoomRequestHandler,
            SetAutoAddNewUsersToRoomRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetCanUsersSelfAddToRoomRequest,
        &createRequestHandler<SetCanUsersSelfAddToRoomRequestHandler,
            SetCanUsersSelfAddToRoomRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetCanUsersSelfRemoveFromRoomRequest,
        &createRequestHandler<SetCanUsersSelfRemoveFromRoomRequestHandler,
            SetCanUsersSelfRemoveFromRoomRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetSpecificRoomPermissionsRequest,
        &createRequestHandler<SetSpecificRoomPermissionsRequestHandler,
            SetSpecificRoomPermissionsRequest>);
    // Setting and removing a picture share this entry; empty picture data means removal.
    tables.loggedIn.insert(NetworkMessageType::SetRoomPictureRequest,
        &createRequestHandler<SetRoomPictureRequestHandler, SetRoomPictureRequest>);
    // From here on the entries change a membership, not the room itself. This one acts on the user
    // named in the request, the remaining three on the requester.
    tables.loggedIn.insert(NetworkMessageType::SetPublicRoomModeratorRequest,
        &createRequestHandler<SetPublicRoomModeratorRequestHandler, SetPublicRoomModeratorRequest>);
    // Archiving and pinning are separate messages although each handler also clears the other's
    // flag, so a client need not send both.
    tables.loggedIn.insert(NetworkMessageType::SetRoomArchivedRequest,
        &createRequestHandler<SetRoomArchivedRequestHandler, SetRoomArchivedRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetRoomPinnedRequest,
        &createRequestHandler<SetRoomPinnedRequestHandler, SetRoomPinnedRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetRoomNotificationsMutedRequest,
        &createRequestHandler<SetRoomNotificationsMutedRequestHandler,
            SetRoomNotificationsMutedRequest>);
}

} // namespace network_message_processor_impl
