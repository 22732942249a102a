/*
 * Builds a summary from the four room sets of a request, strips what the intercom permissions do
 * not grant and stores the rest on the requesting session.
 */
#include "network_message_processor/intercom/src/impl/SetUserIntercomSummaryRequestHandler.h"

#include "model/media_attachments/src/UserIntercomSummary.h"
#include "permissions/src/IntercomPermissionUtil.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserIntercomSummaryRequestHandler::SetUserIntercomSummaryRequestHandler(
    const SetUserIntercomSummaryRequest& request)
    : m_request(request)
{ }

Response* SetUserIntercomSummaryRequestHandler::handle()
{
    if (UserSession* session = findRequesterSession()) {
        // The user id comes from the session, not from the request.
        const UserIntercomSummary requested(session->userId(), m_request.listenInRoomIds(),
            m_request.talkToRoomIds(), m_request.watchVideoInRoomIds(),
            m_request.streamVideoToRoomIds());
        // The session announces only a summary that differs from the one it holds.
        session->setUserIntercomSummary(
            IntercomPermissionUtil::removeNonGrantedIntercomSummary(server()->engine(), requested));
    }
    // Sent even when the session was gone and nothing was stored; the caller takes ownership of
    // the answer.
    return new SetUserIntercomSummaryResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
