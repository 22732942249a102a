/*
 * Answers two push-related requests. One hands out the Firebase options derived from the server's
 * current push settings; the other stores a device token on the requester's session and then ends
 * the same user's other sessions that hold it. Both work on state reached through server() and
 * keep nothing but their own request.
 */
#include "network_message_processor/presence/src/impl/PushSettingRequestHandlers.h"

#include "client_server_protocol/src/push_notifications/FirebaseOptionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

FirebaseOptionsRequestHandler::FirebaseOptionsRequestHandler(const FirebaseOptionsRequest& request)
    : m_request(request)
{ }

Response* FirebaseOptionsRequestHandler::handle()
{
    return new FirebaseOptionsResponse(m_request.requestId(),
        server()
            ->engine()
            ->serverPropertyEngine()
            ->serverPushNotificationOptions()
            .toFirebaseOptions());
}

SetClientDeviceTokenRequestHandler::SetClientDeviceTokenRequestHandler(
    const SetClientDeviceTokenRequest& request)
    : m_request(request)
{ }

Response* SetClientDeviceTokenRequestHandler::handle()
{
    UserSession* session = findRequesterSession();
    if (!session) {
        return new SetClientDeviceTokenResponse(m_request.requestId(), ResponseError());
    }
    const QString& token = m_request.clientDeviceToken();
    session->setClientDeviceToken(token);
    // Sessions without a token are not one device's: a client that clears its token must not
    // end the user's other token-less sessions (desktop and web ones among them).
    if (!token.isEmpty()) {
        // deleteLater() only schedules the deletion, so no session is destroyed while this loop
        // still walks the user's sessions.
        for (UserSession* other :
            server()->userSessionPool()->userSessionsByUserId(session->userId())) {
            // The requester's own session already holds the token from the call above; without the
            // first test it would match and end itself.
            if (other != session && other->clientDeviceToken() == token) {
                other->deleteLater();
            }
        }
    }
    return new SetClientDeviceTokenResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
