/*
 * Hands the private-room permissions from the request to the server property engine, then answers
 * with an empty error.
 */
#include "network_message_processor/memberships/src/impl/SetBasicPrivateRoomPermissionsRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetBasicPrivateRoomPermissionsRequestHandler::SetBasicPrivateRoomPermissionsRequestHandler(
    const SetBasicPrivateRoomPermissionsRequest& request)
    : m_request(request)
{ }

Response* SetBasicPrivateRoomPermissionsRequestHandler::handle()
{
    // Storing comes before building the answer: if the engine throws, no success response is
    // created. The stored value is not read first.
    server()->engine()->serverPropertyEngine()->setBasicPrivateRoomPermissions(
        m_request.basicPrivateRoomPermissions());
    return new SetBasicPrivateRoomPermissionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
