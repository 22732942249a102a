/*
 * Reads and stores the push options and sends test notifications on request. The private key for
 * Android is blanked on the way out and, when a request leaves it empty, filled in again from the
 * stored record on the way in, so a client can send back what it read without losing the key. The
 * test handler changes no options; it picks user sessions from the pool and hands their delivery
 * contexts to the push sender.
 */
#include "network_message_processor/server_settings/src/impl/PushNotificationOptionsRequestHandlers.h"

#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "push_notification_sender/src/PushNotificationSender.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

ServerPushNotificationOptionsRequestHandler::ServerPushNotificationOptionsRequestHandler(
    const ServerPushNotificationOptionsRequest& request)
    : m_request(request)
{ }

Response* ServerPushNotificationOptionsRequestHandler::handle()
{
    ServerPushNotificationOptions options
        = server()->engine()->serverPropertyEngine()->serverPushNotificationOptions();
    // Only a key that is there is taken out: rebuilding a record without one would turn its
    // null parts into empty ones.
    if (!options.customPushOptionsForAndroid().privateKey().isEmpty()) {
        // Works in place on the local options, which are not written back to the property engine;
        // only the answer lacks the key.
        ServerPushNotificationOptions::setPrivateKeyInCustomPushOptionsForAndroid(
            QString(), &options);
    }
    return new ServerPushNotificationOptionsResponse(
        m_request.requestId(), ResponseError(), options);
}

SetServerPushNotificationOptionsRequestHandler::SetServerPushNotificationOptionsRequestHandler(
    const SetServerPushNotificationOptionsRequest& request)
    : m_request(request)
{ }

Response* SetServerPushNotificationOptionsRequestHandler::handle()
{
    ServerPropertyEngine* properties = server()->engine()->serverPropertyEngine();
    ServerPushNotificationOptions options = m_request.serverPushNotificationOptions();
    // Clients never see the stored key, so an unchanged one is not sent back.
    const QString storedPrivateKey
        = properties->serverPushNotificationOptions().customPushOptionsForAndroid().privateKey();
    // There is no separate flag for a change, so an empty key means "keep". With "K1" stored, an
    // empty key in the request stores "K1" again and "K2" stores "K2". When both are empty the
    // record is left as the client sent it, without a rebuild.
    if (options.customPushOptionsForAndroid().privateKey().isEmpty()
        && !storedPrivateKey.isEmpty()) {
        ServerPushNotificationOptions::setPrivateKeyInCustomPushOptionsForAndroid(
            storedPrivateKey, &options);
    }
    properties->setServerPushNotificationOptions(options);
    return new SetServerPushNotificationOptionsResponse(m_request.requestId(), ResponseError());
}

TestPushNotificationRequestHandler::TestPushNotificationRequestHandler(
    const TestPushNotificationRequest& request)
    : m_request(request)
{ }

Response* TestPushNotificationRequestHandler::handle()
{
    const UserSessionPool* pool = server()->userSessionPool();
    // Sessions are picked, not users: a requester logged in on three devices has three sessions
    // and gets three sends, the requesting one among them.
    const QList<UserSession*> sessions
        = m_request.target() == TestPushNotificationRequest::SenderOnly
        ? pool->userSessionsByUserId(userId())
        : pool->allUserSessions();
    PushNotificationSender* sender = server()->pushNotificationSender();
    for (const UserSession* session : sessions) {
        sender->sendTestPushNotification(session->pushDeliveryContext());
    }
    // The answer is the same whatever the sender does with the notifications, and also when the
    // list was empty; it says that the sends were asked for, not that anything arrived.
    return new TestPushNotificationResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
