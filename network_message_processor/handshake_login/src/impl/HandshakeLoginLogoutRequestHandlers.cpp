// The handshake, connection, logout, session option and login handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/handshake_login/src/impl/HandshakeRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/InitConnectionRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/LogoutRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/RenewWebApiAccessTokenRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/SetPushNotificationEncryptionKeyRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/SetUserPushNotificationOptionsRequestHandler.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Maps each message type to a function that builds its handler. The key, the handler class and the
// request class in one entry belong together, and the table chosen decides whether the sender must
// already be logged in.
void addHandshakeLoginLogoutRequestHandlers(RequestHandlerTables& tables)
{
    // These three requests come from connections that have no session yet. The handshake only
    // agrees on the protocol, while an InitConnectionRequest is itself what binds a connection to
    // an existing session, so requiring a login here would shut clients out.
    tables.sessionFree.insert(NetworkMessageType::HandshakeRequest,
        &createRequestHandler<HandshakeRequestHandler, HandshakeRequest>);
    tables.sessionFree.insert(
        NetworkMessageType::LoginRequest, &createRequestHandler<LoginRequestHandler, LoginRequest>);
    tables.sessionFree.insert(NetworkMessageType::InitConnectionRequest,
        &createRequestHandler<InitConnectionRequestHandler, InitConnectionRequest>);
    // From here on the requests assume a login. Logout and the two push notification handlers look
    // up the requester's session and have nothing to act on without one, which is why they belong
    // in this table.
    tables.loggedIn.insert(NetworkMessageType::LogoutRequest,
        &createRequestHandler<LogoutRequestHandler, LogoutRequest>);
    tables.loggedIn.insert(NetworkMessageType::RenewWebApiAccessTokenRequest,
        &createRequestHandler<RenewWebApiAccessTokenRequestHandler, RenewWebApiAccessTokenRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetPushNotificationEncryptionKeyRequest,
        &createRequestHandler<SetPushNotificationEncryptionKeyRequestHandler,
            SetPushNotificationEncryptionKeyRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetUserPushNotificationOptionsRequest,
        &createRequestHandler<SetUserPushNotificationOptionsRequestHandler,
            SetUserPushNotificationOptionsRequest>);
}

} // namespace network_message_processor_impl
