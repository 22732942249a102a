/*
 * Looks up the requester's session, hands it the diagnostic settings from the request, and
 * acknowledges. The lookup result must be tested before use, since the session may have ended
 * before the request is handled.
 */
#include "network_message_processor/diagnostics/src/impl/SetUserSessionDiagnosticSettingsRequestHandler.h"

#include "server/src/UserSession.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserSessionDiagnosticSettingsRequestHandler::SetUserSessionDiagnosticSettingsRequestHandler(
    const SetUserSessionDiagnosticSettingsRequest& request)
    : m_request(request)
{ }

Response* SetUserSessionDiagnosticSettingsRequestHandler::handle()
{
    if (UserSession* session = findRequesterSession()) {
        session->setUserSessionDiagnosticSettings(m_request.userSessionDiagnosticSettings());
    }
    return new SetUserSessionDiagnosticSettingsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
