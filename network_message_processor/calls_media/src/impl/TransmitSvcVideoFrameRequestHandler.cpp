/*
 * Sends a scalable camera frame to the watching sessions, cut separately for each.
 * CameraVideoReceivers names the sessions, each one's quality manager fills an event from the
 * frame, and that event goes to the session's connections.
 */
#include "network_message_processor/calls_media/src/impl/TransmitSvcVideoFrameRequestHandler.h"

#include "client_server_protocol/src/video/SvcVideoFrameEvent.h"
#include "network_message_processor/calls_media/src/impl/CameraVideoReceivers.h"
#include "server/src/OrlimoServer.h"
#include "server/src/SvcVideoQualityManager.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

TransmitSvcVideoFrameRequestHandler::TransmitSvcVideoFrameRequestHandler(
    const TransmitSvcVideoFrameRequest& request)
    : m_request(request)
{ }

Response* TransmitSvcVideoFrameRequestHandler::handle()
{
    if (UserSession* session = findRequesterSession()) {
        const TcpConnectionPool* connectionPool = server()->tcpConnectionPool();
        for (UserSession* receiver : CameraVideoReceivers::of(session, server())) {
            SvcVideoFrameEvent event;
            // The sending session is passed along with the frame, so the manager knows whose video
            // it is cutting.
            receiver->svcVideoQualityManager()->makeVideoFrameEvent(
                session, m_request.svcVideoFrame(), &event);
            // A null event means the manager has nothing for this receiver from this frame, so
            // only he is skipped.
            if (event.isNull())
                continue;
            connectionPool->connectionsByUserSessionId(receiver->userSessionId()).sendToAll(event);
        }
    }
    // The response is sent even if no session was found or nobody watches.
    return new TransmitSvcVideoFrameResponse(
        m_request.requestId(), QDateTime::currentMSecsSinceEpoch());
}

} // namespace network_message_processor_impl
