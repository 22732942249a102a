// The entity synchronisation handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/entity_sync/src/impl/RoomPictureRequestHandler.h"
#include "network_message_processor/entity_sync/src/impl/RoomPicturesChecksumRequestHandler.h"
#include "network_message_processor/entity_sync/src/impl/RoomsByRoomIdsRequestHandler.h"
#include "network_message_processor/entity_sync/src/impl/UserPictureRequestHandler.h"
#include "network_message_processor/entity_sync/src/impl/UserPicturesChecksumRequestHandler.h"
#include "network_message_processor/entity_sync/src/impl/UsersByUserIdsRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Adds one creator function per entity synchronisation request to the table the caller passes in.
// Each entry ties a message type to a handler class and the request class its constructor takes.
// The message type is an ordinary argument, so the compiler does not notice when it belongs to
// another request than the template arguments do; the three have to be kept in step by hand.
void addEntitySyncRequestHandlers(RequestHandlerTables& tables)
{
    // Has to be a reference: with a plain auto the entries would go into a local copy and be lost
    // on return. These handlers build their answers from userId(), so they belong in the logged-in
    // table.
    auto& loggedIn = tables.loggedIn;
    loggedIn.insert(NetworkMessageType::UserPicturesChecksumRequest,
        &createRequestHandler<UserPicturesChecksumRequestHandler, UserPicturesChecksumRequest>);
    loggedIn.insert(NetworkMessageType::UserPictureRequest,
        &createRequestHandler<UserPictureRequestHandler, UserPictureRequest>);
    loggedIn.insert(NetworkMessageType::RoomPicturesChecksumRequest,
        &createRequestHandler<RoomPicturesChecksumRequestHandler, RoomPicturesChecksumRequest>);
    loggedIn.insert(NetworkMessageType::RoomPictureRequest,
        &createRequestHandler<RoomPictureRequestHandler, RoomPictureRequest>);
    // The two fetches by id list differ from the picture requests above in that their answers may
    // hold fewer entities than were asked for, since both stop at a size budget.
    loggedIn.insert(NetworkMessageType::RoomsByRoomIdsRequest,
        &createRequestHandler<RoomsByRoomIdsRequestHandler, RoomsByRoomIdsRequest>);
    loggedIn.insert(NetworkMessageType::UsersByUserIdsRequest,
        &createRequestHandler<UsersByUserIdsRequestHandler, UsersByUserIdsRequest>);
}

} // namespace network_message_processor_impl
