/*
 * Renames a user within one handle() call. The target is looked up first, then the name is
 * validated, and the change is applied after both checks have passed. Refusal and success leave
 * through the same lambda, so both carry the request id and the target's id.
 */
#include "network_message_processor/users/src/impl/SetUserNameRequestHandler.h"

#include "client_server_protocol/src/user/update/SetUserNameResponse.h"
#include "engine/src/EngineError.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "permissions/src/OrlimoUserNameInputValidator.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserNameRequestHandler::SetUserNameRequestHandler(const SetUserNameRequest& request)
    : m_request(request)
{ }

Response* SetUserNameRequestHandler::handle()
{
    const qint64 userId = m_request.userId();
    // An empty text means success: answer(QString()) gives a response without an error.
    const auto answer = [this, userId](const QString& errorText) {
        return new SetUserNameResponse(m_request.requestId(),
            errorText.isEmpty() ? ResponseError() : ResponseError(errorText), userId);
    };
    UserChange change(userId, server()->engine());
    if (change.isTargetMissing())
        return answer(EngineError::msgUserNotFoundByUserId(userId));
    // The validator also finds the target itself: renaming to the current name is refused.
    const InputValidationResult nameCheck
        = OrlimoUserNameInputValidator(server()->engine(), nullptr).validate(m_request.userName());
    if (!nameCheck.isValid())
        return answer(nameCheck.message());
    // Stored exactly as sent: the name is neither trimmed nor changed in case here.
    change.setUserName(m_request.userName()).apply();
    return answer(QString());
}

} // namespace network_message_processor_impl
