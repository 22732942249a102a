// The presence, typing, nudge and push-setting handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/presence/src/impl/PresenceStatusRequestHandlers.h"
#include "network_message_processor/presence/src/impl/PushSettingRequestHandlers.h"
#include "network_message_processor/presence/src/impl/SendNudgeRequestHandler.h"
#include "network_message_processor/presence/src/impl/TypingStateBroadcastHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Enters each handler under the message type it serves. Six requests go into the table for
// logged-in sessions as pointers to createRequestHandler, instantiated with the handler and its
// request class; the message type, handler and request in an entry must belong together, since the
// key does not tie them to each other at compile time.
void addPresenceRequestHandlers(RequestHandlerTables& tables)
{
    tables.loggedIn.insert(NetworkMessageType::PresenceStatusesRequest,
        &createRequestHandler<PresenceStatusesRequestHandler, PresenceStatusesRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetPresenceStatusRequest,
        &createRequestHandler<SetPresenceStatusRequestHandler, SetPresenceStatusRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetIdleStateRequest,
        &createRequestHandler<SetIdleStateRequestHandler, SetIdleStateRequest>);
    tables.loggedIn.insert(NetworkMessageType::SendNudgeRequest,
        &createRequestHandler<SendNudgeRequestHandler, SendNudgeRequest>);
    tables.loggedIn.insert(NetworkMessageType::FirebaseOptionsRequest,
        &createRequestHandler<FirebaseOptionsRequestHandler, FirebaseOptionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetClientDeviceTokenRequest,
        &createRequestHandler<SetClientDeviceTokenRequestHandler, SetClientDeviceTokenRequest>);
    // The typing broadcast goes into another table: its entry is the function
    // TypingStateBroadcastHandler::handle itself, not a function that creates a handler for a
    // request.
    tables.staticHandlers.insert(
        NetworkMessageType::TypingStateBroadcast, &TypingStateBroadcastHandler::handle);
}

} // namespace network_message_processor_impl
