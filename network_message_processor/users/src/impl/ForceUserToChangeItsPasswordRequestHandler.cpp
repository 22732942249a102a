/*
 * Replaces a user's password with a random one and answers its plain text. startAndDeleteLater()
 * makes the password and has its hash stretched on the pool, then resetWith() stores the result
 * together with the flag that forces a change. Both steps begin with refusal(), since the user or
 * the directory setting may change in between. The plain text travels through the callbacks,
 * because it cannot be recovered from the hash.
 */
#include "network_message_processor/users/src/impl/ForceUserToChangeItsPasswordRequestHandler.h"

#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "foundation/prime/src/RandomUtil.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/users_rooms/src/User.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

// Two hex digits per byte: 16 random bytes give a password of 32 characters.
constexpr int kTemporaryPasswordRandomBytes = 16;

} // namespace

ForceUserToChangeItsPasswordRequestHandler::ForceUserToChangeItsPasswordRequestHandler(
    const ForceUserToChangeItsPasswordRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

// The directory check comes first, so while a directory server is enabled even an unknown user id
// gets that message. A null result also tells resetWith() that the user exists.
Response* ForceUserToChangeItsPasswordRequestHandler::refusal() const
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
    if (engine->userEngine()->findUserByUserId(userId).isNull())
        return refusal(EngineError::msgUserNotFoundByUserId(userId));
    return nullptr;
}

void ForceUserToChangeItsPasswordRequestHandler::startAndDeleteLater()
{
    if (Response* response = refusal()) {
        finalize(response);
        return;
    }
    // Upper-cased before hashing, because the hash must be of exactly the text that is answered:
    // digits and the letters A to F.
    const QString temporaryPassword = QString::fromLatin1(
        RandomUtil::randomByteArray(kTemporaryPasswordRandomBytes).toHex().toUpper());
    // A stretch that threw is answered as one that failed.
    server()->engine()->passwordWorkPool()->stretch(
        this, User::passwordHash(temporaryPassword),
        [this, temporaryPassword](const QString& storedPasswordHash) {
            resetWith(temporaryPassword, storedPasswordHash);
        },
        [this, temporaryPassword] { resetWith(temporaryPassword, QString()); });
}

// Reached from both callbacks; the one for a stretch that threw passes an empty hash, which must
// never be stored as a password.
void ForceUserToChangeItsPasswordRequestHandler::resetWith(
    const QString& temporaryPassword, const QString& storedPasswordHash)
{
    if (Response* response = refusal()) {
        finalize(response);
        return;
    }
    const qint64 userId = m_request.userId();
    if (storedPasswordHash.isEmpty()) {
        // As the engine did when it stretched: logged, nothing stored, the answer unchanged.
        qCritical() << "Cannot stretch the password hash of userId=" << userId;
    } else {
        // Built only now, after the second check, so that it starts from the user's present
        // properties and not from those before the stretch.
        UserChange change(userId, server()->engine());
        UserProperties properties = change.properties();
        properties.setIsUserForcedToChangeItsPassword(true);
        // The hash and the flag go into one apply(), so the temporary password is not stored
        // without the duty to change it.
        change.setStoredPasswordHash(storedPasswordHash).setProperties(properties).apply();
    }
    finalize(new ForceUserToChangeItsPasswordResponse(
        m_request.requestId(), ResponseError(), userId, temporaryPassword));
}

} // namespace network_message_processor_impl
