/*
 * Registers a new user in two passes around the slow password stretching. The first pass runs
 * refusal() to turn hopeless requests away early; the second, registerUser(), runs it again on the
 * current state and then creates the user. Between the passes the handler waits for the password
 * pool, and each path ends in answer().
 */
#include "network_message_processor/registration/src/impl/UserSelfRegistrationRequestHandler.h"

#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserStatus.h"
#include "network_message_processor/registration/src/impl/EmailAddressVerificationDataPool.h"
#include "permissions/src/OrlimoUserNameInputValidator.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserSelfRegistrationRequestHandler::UserSelfRegistrationRequestHandler(
    const UserSelfRegistrationRequest& request)
    : m_request(request)
{
    // Set at construction, before any work starts, because the answer has to wait for the password
    // pool.
    setHoldsConnection();
}

void UserSelfRegistrationRequestHandler::startAndDeleteLater()
{
    UserProperties properties;
    // The properties filled in here are thrown away; registerUser() collects its own from the
    // state after the stretch.
    const UserSelfRegistrationError error = refusal(&properties);
    if (error != UserSelfRegistrationError::NoError) {
        answer(error);
        return;
    }
    // The pool is given the password's hash, not the password itself. One callback receives the
    // stretched hash, the other runs when there is none.
    server()->engine()->passwordWorkPool()->stretch(
        this, User::passwordHash(m_request.password()),
        [this](const QString& storedPasswordHash) {
            try {
                answer(registerUser(storedPasswordHash));
            } catch (...) {
                // Nothing of the pass stands: the user was not created. The storage's net
                // still has to see the failure.
                if (isHoldingConnection()) {
                    // Answered only while the connection is still held; the exception is passed on
                    // in either case.
                    answer(UserSelfRegistrationError::CannotCreateUserInDatabase);
                }
                throw;
            }
        },
        // As a stretch that gives nothing: the user cannot be created.
        [this] { answer(UserSelfRegistrationError::CannotCreateUserInDatabase); });
}

void UserSelfRegistrationRequestHandler::answer(UserSelfRegistrationError error)
{
    finalize(new UserSelfRegistrationResponse(m_request.requestId(), error));
}

// Changes nothing but *properties, and must stay so because it runs twice for one registration: a
// code used up in the first pass would fail in the second.
UserSelfRegistrationError UserSelfRegistrationRequestHandler::refusal(
    UserProperties* properties) const
{
    Engine* engine = server()->engine();
    const UserSelfRegistrationOptions options
        = engine->serverPropertyEngine()->userSelfRegistrationOptions();
    if (!options.isUserSelfRegistrationEnabled()) {
        return UserSelfRegistrationError::UserSelfRegistrationDisabled;
    }
    const OrlimoUserNameInputValidator userNameValidator(engine, nullptr);
    if (!userNameValidator.validate(m_request.userName()).isValid()) {
        return UserSelfRegistrationError::InvalidUserName;
    }
    const PasswordInputValidator passwordValidator(PasswordInputValidator::Strict);
    if (!passwordValidator.validate(m_request.password()).isValid()) {
        return UserSelfRegistrationError::InvalidPassword;
    }

    // Without required verification the address in the request is not looked at, and the new user
    // gets no e-mail address from it.
    if (options.isEmailVerificationRequired()) {
        const EmailAddressVerificationData record
            = EmailAddressVerificationDataPool::instance(server())->findByUserName(
                m_request.userName());
        // A missing or expired code yields the null record, which matches nothing, so it is
        // refused just like a wrong code.
        if (!record.matches(
                m_request.userName(), m_request.emailAddress(), m_request.verificationCode())) {
            return UserSelfRegistrationError::EmailAddressVerificationFailed;
        }
        properties->setEmailAddress(record.emailAddress());
    }
    return UserSelfRegistrationError::NoError;
}

UserSelfRegistrationError UserSelfRegistrationRequestHandler::registerUser(
    const QString& storedPasswordHash) const
{
    // Options, name and verification code may have changed while the stretch ran.
    UserProperties properties;
    // A code 299,990 ms old in the first pass is 300,010 ms old after a stretch of 20 ms, past the
    // limit of 300,000, and the registration is refused here. This check also comes before the one
    // for an empty hash, so a refusal takes precedence over a failed stretch.
    const UserSelfRegistrationError error = refusal(&properties);
    if (error != UserSelfRegistrationError::NoError) {
        return error;
    }
    UserEngine* users = server()->engine()->userEngine();
    const qint64 userId = users->nextUserId();
    // The id is drawn first so that the log can name it. An empty hash must not reach
    // createUser(), as the account would have no usable password.
    if (storedPasswordHash.isEmpty()) {
        // As the engine did when it stretched: logged and not stored.
        qCritical() << "Cannot stretch the password hash of userId=" << userId;
        return UserSelfRegistrationError::CannotCreateUserInDatabase;
    }
    // Read once, so both time arguments of the new user are equal.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    users->createUser(User(userId, m_request.userName(), storedPasswordHash, UserStatus::Active,
        false, properties, now, now));
    // Success is judged by looking the new id up again, so a user that did not get into the engine
    // is reported as a failure.
    if (users->findUserByUserId(userId).isNull()) {
        return UserSelfRegistrationError::CannotCreateUserInDatabase;
    }
    return UserSelfRegistrationError::NoError;
}

} // namespace network_message_processor_impl
