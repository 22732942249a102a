#include "network_message_processor/users/src/impl/SetUserPasswordRequestHandler.h"

#include "client_server_protocol/src/user/update/SetUserPasswordResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/UserEngine.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "permissions/src/AdminActionPermissionWatcher.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserPasswordRequestHandler::SetUserPasswordRequestHandler(const SetUserPasswordRequest& request)
    : m_request(request)
{ }

Response* SetUserPasswordRequestHandler::handle()
{
    Engine* engine = server()->engine();
    const qint64 targetUserId = m_request.userId();
    const auto answer = [this, targetUserId](const QString& errorText) {
        return new SetUserPasswordResponse(m_request.requestId(),
            errorText.isEmpty() ? ResponseError() : ResponseError(errorText), targetUserId);
    };
    UserChange change(targetUserId, engine);
    if (change.isTargetMissing())
        return answer(EngineError::msgUserNotFoundByUserId(targetUserId));
    if (engine->userEngine()->findUserByUserId(userId()).isNull())
        return answer(EngineError::msgUserNotFoundByUserId(userId()));

    // A suspended administrator is no administrator here, as everywhere else in the rules.
    const bool isRequesterActiveAdmin
        = AdminActionPermissionWatcher(userId(), engine).permission().isGranted();
    if (!isRequesterActiveAdmin
        && !PasswordHashing::matches(
            change.storedUser().passwordHash(), User::passwordHash(m_request.currentPassword()))) {
        return answer(
            QStringLiteral("Provided current password and real current password do not match."));
    }
    const InputValidationResult passwordCheck
        = PasswordInputValidator(PasswordInputValidator::Strict).validate(m_request.newPassword());
    if (!passwordCheck.isValid())
        return answer(passwordCheck.message());

    UserProperties properties = change.properties();
    properties.setIsUserForcedToChangeItsPassword(false);
    // The current password, just proven, given again as the new one keeps the stored value: a
    // fresh stretch of it would end every session of the user as a real change does.
    const bool isSamePassword
        = !isRequesterActiveAdmin && m_request.newPassword() == m_request.currentPassword();
    if (!isSamePassword)
        change.setPassword(m_request.newPassword());
    change.setProperties(properties).apply();
    return answer(QString());
}

} // namespace network_message_processor_impl
