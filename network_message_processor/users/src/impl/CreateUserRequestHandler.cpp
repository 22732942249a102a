/*
 * Creates a user in two steps around a password stretch that runs elsewhere. startAndDeleteLater()
 * checks the request and hands the password hash to the pool; either callback leads to
 * createWith(), which checks again, stores the user and answers. An empty stretched hash stands
 * for failure throughout, so both outcomes share one path. Each path ends in a single finalize()
 * call.
 */
#include "network_message_processor/users/src/impl/CreateUserRequestHandler.h"

#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/UserEngine.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserList.h"
#include "permissions/src/OrlimoUserNameInputValidator.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

CreateUserRequestHandler::CreateUserRequestHandler(const CreateUserRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

void CreateUserRequestHandler::startAndDeleteLater()
{
    // Checked before the stretch, so that a bad name or password is answered at once and costs the
    // pool no work.
    if (Response* response = refusal()) {
        finalize(response);
        return;
    }
    // A stretch that threw is answered as one that failed.
    server()->engine()->passwordWorkPool()->stretch(
        this, User::passwordHash(m_request.password()),
        [this](const QString& storedPasswordHash) { createWith(storedPasswordHash); },
        [this] { createWith(QString()); });
}

// Checks the name before the password, so a request with both wrong is answered with the name's
// message only. A non-null result must go to finalize(), and the caller must stop there.
Response* CreateUserRequestHandler::refusal() const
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
    return nullptr;
}

void CreateUserRequestHandler::createWith(const QString& storedPasswordHash)
{
    // The name may have been taken while the stretch ran.
    if (Response* response = refusal()) {
        finalize(response);
        return;
    }
    const int requestId = m_request.requestId();
    UserEngine* users = server()->engine()->userEngine();
    // Taken before the hash is looked at, as the log line and the lookup below need it in both
    // cases. After a failed stretch nothing is stored under this id, so the lookup finds no user
    // and the request gets the same error as a creation the engine refused.
    const qint64 userId = users->nextUserId();
    if (storedPasswordHash.isEmpty()) {
        qCritical() << "Cannot stretch the password hash of userId=" << userId;
    } else {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        users->createUser(User(userId, m_request.userName(), storedPasswordHash, UserStatus::Active,
            false, m_request.userProperties(), now, now));
    }

    // The engine only logs a refused creation, so the stored user is the one proof of success.
    const User created = users->findUserByUserId(userId);
    if (created.isNull()) {
        finalize(new CreateUserResponse(
            requestId, ResponseError(QStringLiteral("Cannot create user")), User()));
        return;
    }
    // The hash is cleared through a list, hence the list of one; constFirst() relies on that one
    // element being there.
    UserList answer({ created });
    answer.clearPasswordHashesForAllUsers();
    finalize(new CreateUserResponse(requestId, ResponseError(), answer.users().constFirst()));
}

} // namespace network_message_processor_impl
