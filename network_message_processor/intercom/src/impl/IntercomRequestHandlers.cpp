// The intercom handlers in the factory's tables. The permission checker lets all four types
// through; the intercom permissions are applied to the declared rooms instead.

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/video/CameraSnapshotBroadcast.h"
#include "network_message_processor/intercom/src/impl/CameraSnapshotBroadcastHandler.h"
#include "network_message_processor/intercom/src/impl/SetUserIntercomSummaryRequestHandler.h"
#include "network_message_processor/intercom/src/impl/SetVoIPDeviceTokenRequestHandler.h"
#include "network_message_processor/intercom/src/impl/UserIntercomSummariesRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

void addIntercomRequestHandlers(RequestHandlerTables& tables)
{
    tables.loggedIn.insert(NetworkMessageType::SetUserIntercomSummaryRequest,
        &createRequestHandler<SetUserIntercomSummaryRequestHandler, SetUserIntercomSummaryRequest>);
    tables.loggedIn.insert(NetworkMessageType::UserIntercomSummariesRequest,
        &createRequestHandler<UserIntercomSummariesRequestHandler, UserIntercomSummariesRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetVoIPDeviceTokenRequest,
        &createRequestHandler<SetVoIPDeviceTokenRequestHandler, SetVoIPDeviceTokenRequest>);
    tables.staticHandlers.insert(NetworkMessageType::CameraSnapshotBroadcast,
        [](const NetworkMessage& message, OrlimoServer* server, UserSession* session,
            TcpConnection* connection) {
            // A message of this type number that is not of its class is not relayed.
            if (const auto* broadcast = dynamic_cast<const CameraSnapshotBroadcast*>(&message)) {
                CameraSnapshotBroadcastHandler::handle(*broadcast, server, session, connection);
            }
        });
}

} // namespace network_message_processor_impl
