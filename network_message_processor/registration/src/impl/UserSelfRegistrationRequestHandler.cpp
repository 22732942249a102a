#include "network_message_processor/registration/src/impl/UserSelfRegistrationRequestHandler.h"

#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "model/src/User.h"
#include "model/src/UserProperties.h"
#include "model/src/UserSelfRegistrationOptions.h"
#include "model/src/UserStatus.h"
#include "network_message_processor/registration/src/impl/EmailAddressVerificationDataPool.h"
#include "permissions/src/OrlimoUserNameInputValidator.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserSelfRegistrationRequestHandler::UserSelfRegistrationRequestHandler(
    const UserSelfRegistrationRequest& request)
    : m_request(request)
{ }

Response* UserSelfRegistrationRequestHandler::handle()
{
    return new UserSelfRegistrationResponse(m_request.requestId(), registerUser());
}

UserSelfRegistrationError UserSelfRegistrationRequestHandler::registerUser() const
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

    UserProperties properties;
    if (options.isEmailVerificationRequired()) {
        const EmailAddressVerificationData record
            = EmailAddressVerificationDataPool::instance(server())->findByUserName(
                m_request.userName());
        if (!record.matches(
                m_request.userName(), m_request.emailAddress(), m_request.verificationCode())) {
            return UserSelfRegistrationError::EmailAddressVerificationFailed;
        }
        properties.setEmailAddress(record.emailAddress());
    }

    UserEngine* users = engine->userEngine();
    const qint64 userId = users->nextUserId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    users->createUser(User(userId, m_request.userName(), User::passwordHash(m_request.password()),
        UserStatus::Active, false, properties, now, now));
    if (users->findUserByUserId(userId).isNull()) {
        return UserSelfRegistrationError::CannotCreateUserInDatabase;
    }
    return UserSelfRegistrationError::NoError;
}

} // namespace network_message_processor_impl
