#include "network_message_processor/users/src/impl/SetUserPasswordRequestHandler.h"

#include "client_server_protocol/src/user/update/SetUserPasswordResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/UserEngine.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "permissions/src/AdminActionPermissionWatcher.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

const QString kPasswordMismatchText
    = QStringLiteral("Provided current password and real current password do not match.");

bool isNewPasswordValid(const QString& newPassword)
{
    return PasswordInputValidator(PasswordInputValidator::Strict).validate(newPassword).isValid();
}

} // namespace

SetUserPasswordRequestHandler::SetUserPasswordRequestHandler(const SetUserPasswordRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

Response* SetUserPasswordRequestHandler::answer(const QString& errorText) const
{
    return new SetUserPasswordResponse(m_request.requestId(),
        errorText.isEmpty() ? ResponseError() : ResponseError(errorText), m_request.userId());
}

Response* SetUserPasswordRequestHandler::refusalOfMissingUser() const
{
    UserEngine* users = server()->engine()->userEngine();
    if (users->findUserByUserId(m_request.userId()).isNull())
        return answer(EngineError::msgUserNotFoundByUserId(m_request.userId()));
    if (users->findUserByUserId(userId()).isNull())
        return answer(EngineError::msgUserNotFoundByUserId(userId()));
    return nullptr;
}

bool SetUserPasswordRequestHandler::isRequesterActiveAdmin() const
{
    // A suspended administrator is no administrator here, as everywhere else in the rules.
    return AdminActionPermissionWatcher(userId(), server()->engine()).permission().isGranted();
}

// The current password, just proven, given again as the new one keeps the stored value: a fresh
// stretch of it would end every session of the user as a real change does.
bool SetUserPasswordRequestHandler::isSamePassword() const
{
    return m_isCurrentPasswordChecked && m_request.newPassword() == m_request.currentPassword();
}

void SetUserPasswordRequestHandler::startAndDeleteLater()
{
    if (Response* response = refusalOfMissingUser()) {
        finalize(response);
        return;
    }
    m_isCurrentPasswordChecked = !isRequesterActiveAdmin();
    const bool isNewValid = isNewPasswordValid(m_request.newPassword());
    if (!m_isCurrentPasswordChecked && !isNewValid) {
        onPasswordWorkDone(PasswordWork { true, QString() });
        return;
    }
    m_checkedPasswordHash
        = server()->engine()->userEngine()->findUserByUserId(m_request.userId()).passwordHash();
    // One job, the check first: a wrong current password costs one stretch, not two; the proven
    // password given again as the new one costs no stretch at all, as its stored value is kept.
    const bool isNewStretched = isNewValid && !isSamePassword();
    server()->engine()->passwordWorkPool()->submit(
        this,
        [isChecked = m_isCurrentPasswordChecked, stored = m_checkedPasswordHash,
            current = User::passwordHash(m_request.currentPassword()),
            fresh = isNewStretched ? User::passwordHash(m_request.newPassword()) : QString()] {
            PasswordWork work;
            work.isCurrentPasswordAccepted
                = !isChecked || PasswordHashing::matches(stored, current);
            if (work.isCurrentPasswordAccepted && !fresh.isEmpty())
                work.storedNewPasswordHash = PasswordHashing::storedForm(fresh);
            return work;
        },
        [this](const PasswordWork& work) { onPasswordWorkDone(work); }, QByteArray(),
        // Work that threw proves nothing and stretched nothing: answered as failed work is.
        [this] {
            onPasswordWorkDone(PasswordWork { !m_isCurrentPasswordChecked, QString() });
        });
}

void SetUserPasswordRequestHandler::onPasswordWorkDone(const PasswordWork& work)
{
    if (Response* response = refusalOfMissingUser()) {
        finalize(response);
        return;
    }
    Engine* engine = server()->engine();
    const qint64 targetUserId = m_request.userId();
    if (m_isCurrentPasswordChecked) {
        // A password changed meanwhile is not the one that was proven.
        const QString storedNow
            = engine->userEngine()->findUserByUserId(targetUserId).passwordHash();
        if (!work.isCurrentPasswordAccepted || storedNow != m_checkedPasswordHash) {
            finalize(answer(kPasswordMismatchText));
            return;
        }
    } else if (!isRequesterActiveAdmin()) {
        // No longer an administrator: the request needs the proof after all.
        startAndDeleteLater();
        return;
    }
    const InputValidationResult passwordCheck
        = PasswordInputValidator(PasswordInputValidator::Strict).validate(m_request.newPassword());
    if (!passwordCheck.isValid()) {
        finalize(answer(passwordCheck.message()));
        return;
    }
    const bool isSame = isSamePassword();
    if (!isSame && work.storedNewPasswordHash.isEmpty()) {
        // As the engine did when it stretched: logged, nothing stored, the answer unchanged.
        qCritical() << "Cannot stretch the password hash of userId=" << targetUserId;
        finalize(answer(QString()));
        return;
    }

    UserChange change(targetUserId, engine);
    UserProperties properties = change.properties();
    properties.setIsUserForcedToChangeItsPassword(false);
    if (!isSame)
        change.setStoredPasswordHash(work.storedNewPasswordHash);
    change.setProperties(properties).apply();
    finalize(answer(QString()));
}

} // namespace network_message_processor_impl
