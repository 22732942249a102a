#include "network_message_processor/users/src/impl/ForceUserToChangeItsPasswordRequestHandler.h"

#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/prime/src/RandomUtil.h"
#include "model/src/DirectoryServerOptions.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

constexpr int kTemporaryPasswordRandomBytes = 16;

} // namespace

ForceUserToChangeItsPasswordRequestHandler::ForceUserToChangeItsPasswordRequestHandler(
    const ForceUserToChangeItsPasswordRequest& request)
    : m_request(request)
{ }

Response* ForceUserToChangeItsPasswordRequestHandler::handle()
{
    Engine* engine = server()->engine();
    const qint64 userId = m_request.userId();
    const auto refusal = [this, userId](const QString& errorText) {
        return new ForceUserToChangeItsPasswordResponse(
            m_request.requestId(), ResponseError(errorText), userId, QString());
    };
    // The directory owns the passwords then: a local one would be overwritten or ignored.
    if (engine->serverPropertyEngine()->directoryServerOptions().isDirectoryServerEnabled())
        return refusal(
            QStringLiteral("User password reset is not available when using Directory Server"));
    UserChange change(userId, engine);
    if (change.isTargetMissing())
        return refusal(EngineError::msgUserNotFoundByUserId(userId));

    const QString temporaryPassword = QString::fromLatin1(
        RandomUtil::randomByteArray(kTemporaryPasswordRandomBytes).toHex().toUpper());
    UserProperties properties = change.properties();
    properties.setIsUserForcedToChangeItsPassword(true);
    change.setPassword(temporaryPassword).setProperties(properties).apply();
    return new ForceUserToChangeItsPasswordResponse(
        m_request.requestId(), ResponseError(), userId, temporaryPassword);
}

} // namespace network_message_processor_impl
