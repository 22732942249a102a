/*
 * Relays a camera frame uncut: CameraVideoReceivers names the watching sessions, and the same
 * event goes to the connections of each. Without a requester session nothing is relayed, and the
 * response is returned all the same.
 */
#include "network_message_processor/calls_media/src/impl/TransmitVideoFrameRequestHandler.h"

#include "client_server_protocol/src/video/VideoFrameEvent.h"
#include "network_message_processor/calls_media/src/impl/CameraVideoReceivers.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

TransmitVideoFrameRequestHandler::TransmitVideoFrameRequestHandler(
    const TransmitVideoFrameRequest& request)
    : m_request(request)
{ }

Response* TransmitVideoFrameRequestHandler::handle()
{
    if (UserSession* session = findRequesterSession()) {
        // The event is the same for every receiver, so it is built once, unlike scalable frames,
        // which are cut for each session.
        const VideoFrameEvent event(session->userId(), m_request.videoFrame());
        const TcpConnectionPool* connectionPool = server()->tcpConnectionPool();
        for (const UserSession* receiver : CameraVideoReceivers::of(session, server()))
            connectionPool->connectionsByUserSessionId(receiver->userSessionId()).sendToAll(event);
    }
    return new TransmitVideoFrameResponse(m_request.requestId());
}

} // namespace network_message_processor_impl
