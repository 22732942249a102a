#include "network_message_processor/users/src/impl/CreateUserRequestHandler.h"

#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "model/src/User.h"
#include "model/src/UserList.h"
#include "permissions/src/OrlimoUserNameInputValidator.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

CreateUserRequestHandler::CreateUserRequestHandler(const CreateUserRequest& request)
    : m_request(request)
{ }

Response* CreateUserRequestHandler::handle()
{
    Engine* engine = server()->engine();
    const int requestId = m_request.requestId();
    const InputValidationResult nameCheck
        = OrlimoUserNameInputValidator(engine, nullptr).validate(m_request.userName());
    if (!nameCheck.isValid())
        return new CreateUserResponse(requestId, ResponseError(nameCheck.message()), User());
    const InputValidationResult passwordCheck
        = PasswordInputValidator(PasswordInputValidator::Strict).validate(m_request.password());
    if (!passwordCheck.isValid())
        return new CreateUserResponse(requestId, ResponseError(passwordCheck.message()), User());

    UserEngine* users = engine->userEngine();
    const qint64 userId = users->nextUserId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    users->createUser(User(userId, m_request.userName(), User::passwordHash(m_request.password()),
        UserStatus::Active, false, m_request.userProperties(), now, now));

    // The engine only logs a refused creation, so the stored user is the one proof of success.
    const User created = users->findUserByUserId(userId);
    if (created.isNull())
        return new CreateUserResponse(
            requestId, ResponseError(QStringLiteral("Cannot create user")), User());
    UserList answer({ created });
    answer.clearPasswordHashesForAllUsers();
    return new CreateUserResponse(requestId, ResponseError(), answer.users().constFirst());
}

} // namespace network_message_processor_impl
