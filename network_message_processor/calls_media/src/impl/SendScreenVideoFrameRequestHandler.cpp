/*
 * Relays screen frames and defines who receives them: handle() wraps the frame data in an event
 * and sends it to the connections chosen by receivers(). That selection is static because the
 * handler for the end of a share uses it too.
 */
#include "network_message_processor/calls_media/src/impl/SendScreenVideoFrameRequestHandler.h"

#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenVideoFrameEvent.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/UserSession.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SendScreenVideoFrameRequestHandler::SendScreenVideoFrameRequestHandler(
    const SendScreenVideoFrameRequest& request)
    : m_request(request)
{ }

Response* SendScreenVideoFrameRequestHandler::handle()
{
    // Without a requester session the frame is dropped, yet the response still carries no error.
    if (UserSession* session = findRequesterSession()) {
        receivers(m_request.roomId(), server(), session)
            .sendToAll(ScreenVideoFrameEvent(
                m_request.roomId(), session->userId(), m_request.screenVideoFrameData()));
    }
    return new SendScreenVideoFrameResponse(m_request.requestId(), ResponseError());
}

TcpConnectionList SendScreenVideoFrameRequestHandler::receivers(
    qint64 roomId, OrlimoServer* server, UserSession* session)
{
    TcpConnectionList connections = ConnectionSelector(server).connectionsByRoomId(roomId);
    // Removal goes by session id, not user id, which is what keeps the publisher's other devices
    // in the list.
    if (!session->userSessionDiagnosticSettings().isScreenSharingEchoEnabled())
        connections.removeAllByUserSessionId(session->userSessionId());
    return connections;
}

} // namespace network_message_processor_impl
