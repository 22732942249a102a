/*
 * Creates a random token for the user named in the request, stores its hash among the server
 * properties and returns the token itself to the client.
 */
#include "network_message_processor/handshake_login/src/impl/RenewWebApiAccessTokenRequestHandler.h"

#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "foundation/prime/src/RandomUtil.h"
#include "model/permissions_options/src/WebApiAccessToken.h"
#include "model/permissions_options/src/WebApiAccessTokens.h"
#include "model/users_rooms/src/User.h"
#include "server/src/OrlimoServer.h"

#include <QCryptographicHash>

namespace network_message_processor_impl {

using namespace client_server_protocol;

RenewWebApiAccessTokenRequestHandler::RenewWebApiAccessTokenRequestHandler(
    const RenewWebApiAccessTokenRequest& request)
    : m_request(request)
{ }

Response* RenewWebApiAccessTokenRequestHandler::handle()
{
    Engine* engine = server()->engine();
    const User user = engine->userEngine()->findUserByUserId(m_request.targetUserId());
    // An unknown user is logged and answered with an empty token, so the client must treat empty
    // as failure; nothing is stored.
    if (user.isNull()) {
        qCritical().noquote() << EngineError::msgUserNotFoundByUserId(m_request.targetUserId());
        return new RenewWebApiAccessTokenResponse(m_request.requestId(), QByteArray());
    }
    ServerPropertyEngine* properties = engine->serverPropertyEngine();
    // This is a local copy: the insertion below takes effect only once the whole collection is
    // written back.
    WebApiAccessTokens tokens = properties->webApiAccessTokens();
    // The 16 random bytes go out unchanged, while the stored SHA-1 takes 20 bytes.
    const QByteArray token = RandomUtil::randomByteArray(TokenSize);
    tokens.insert(WebApiAccessToken(
        user.userId(), -1, QCryptographicHash::hash(token, QCryptographicHash::Sha1)));
    properties->setWebApiAccessTokens(tokens);
    return new RenewWebApiAccessTokenResponse(m_request.requestId(), token);
}

} // namespace network_message_processor_impl
