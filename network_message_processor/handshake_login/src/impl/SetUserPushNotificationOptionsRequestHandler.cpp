/*
 * Copies the push notification options from the request to the requester's session and answers
 * without an error.
 */
#include "network_message_processor/handshake_login/src/impl/SetUserPushNotificationOptionsRequestHandler.h"

#include "network_message_processor/handshake_login/src/impl/RequesterSessionSetting.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserPushNotificationOptionsRequestHandler::SetUserPushNotificationOptionsRequestHandler(
    const SetUserPushNotificationOptionsRequest& request)
    : m_request(request)
{ }

Response* SetUserPushNotificationOptionsRequestHandler::handle()
{
    const SetUserPushNotificationOptionsRequest& request = m_request;
    // Runs within this call or, if the session is gone, not at all, so the captured reference
    // never outlives the handler's request.
    applyToRequesterSession(*this, [&request](UserSession* userSession) {
        userSession->setUserPushNotificationOptions(request.userPushNotificationOptions());
    });
    return new SetUserPushNotificationOptionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
