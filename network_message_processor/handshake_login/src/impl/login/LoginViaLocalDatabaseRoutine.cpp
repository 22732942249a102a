/*
 * Checks a login against the stored user and, on success, hands out a session, either new or one
 * the mobile device already has. The user is looked up by name, the slow hash comparison runs on
 * the password pool, and the user is then read again by id before the answer is given. A hash
 * already proven by the directory login skips the pool. Each path ends in one done() signal, with
 * m_isDone set and deletion scheduled beforehand.
 */
#include "network_message_processor/handshake_login/src/impl/login/LoginViaLocalDatabaseRoutine.h"

#include "engine/src/Engine.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/UserEngine.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserStatus.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"

#include <QDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

// An empty userName means the name in the request; the directory login passes its lower-cased one.
// The server is the parent unless the caller sets another.
LoginViaLocalDatabaseRoutine::LoginViaLocalDatabaseRoutine(
    const LoginRequest& request, OrlimoServer* server, const QString& userName)
    : QObject(server)
    , m_request(request)
    , m_server(server)
    , m_userName(userName.isEmpty() ? request.userName() : userName)
{ }

// An error carries an empty session id and the user id -1. The directory routine builds its errors
// here too, so both kinds of login fail in the same form.
LoginResponse LoginViaLocalDatabaseRoutine::errorResponse(
    const LoginRequest& request, LoginResponseStatus status, OrlimoServer* server)
{
    return LoginResponse(
        request.requestId(), status, QByteArray(), -1, server->config().isCloudModeEnabled());
}

// Runs on a pool thread, so it works on its arguments alone. A sent text that looks like a hash is
// tried as one and then as a plain password, so a password of 40 hex digits still works, at the
// cost of a second stretch.
bool LoginViaLocalDatabaseRoutine::isPasswordAccepted(
    const QString& storedPasswordHash, const QString& sentPassword)
{
    // Only a 40-digit hex text can be a SHA-1 hex; sparing the stretch for anything else halves
    // the cost of the usual login.
    if (PasswordHashing::isLegacyHash(sentPassword)
        && PasswordHashing::matches(storedPasswordHash, sentPassword)) {
        return true;
    }
    return PasswordHashing::matches(storedPasswordHash, User::passwordHash(sentPassword));
}

// Connect to done() first: a missing or inactive user and a proven hash are all answered within
// this call.
void LoginViaLocalDatabaseRoutine::startAndDeleteLater()
{
    const User user = m_server->engine()->userEngine()->findUserByUserName(m_userName);
    if (isRefusedAsMissingOrInactive(user)) {
        return;
    }
    // The stretch costs tens of milliseconds: on the password pool's threads, so that logins run
    // side by side and the event loop serves everyone else meanwhile.
    m_userId = user.userId();
    m_checkedPasswordHash = user.passwordHash();
    // The proof counts only while the stored value is the very one proven; after a change the sent
    // password is checked in full.
    if (!m_provenPasswordHash.isEmpty() && m_checkedPasswordHash == m_provenPasswordHash) {
        onPasswordChecked(true);
        return;
    }
    m_server->engine()->passwordWorkPool()->submit(
        this,
        [stored = m_checkedPasswordHash, sent = m_request.password()] {
            return isPasswordAccepted(stored, sent);
        },
        [this](bool isAccepted) { onPasswordCheckedOrFault(isAccepted); }, m_passwordWorkLane,
        // A check that could not be made proves nothing.
        [this] { onPasswordCheckedOrFault(false); });
}

// Entered from the pool's callbacks, where no caller could turn an exception into an answer. The
// direct call for a proven hash bypasses it, and its exceptions reach the caller of
// startAndDeleteLater().
void LoginViaLocalDatabaseRoutine::onPasswordCheckedOrFault(bool isAccepted)
{
    try {
        onPasswordChecked(isAccepted);
    } catch (...) {
        // A listener of done() may be what threw; the login is answered by then and must not be
        // answered twice.
        if (!m_isDone) {
            replyWithError(LoginResponseStatus::UnknownError);
        }
        throw;
    }
}

void LoginViaLocalDatabaseRoutine::onPasswordChecked(bool isAccepted)
{
    // The user may have changed while the check ran: the answer holds for the user as he is now.
    const User user = m_server->engine()->userEngine()->findUserByUserId(m_userId);
    if (isRefusedAsMissingOrInactive(user)) {
        return;
    }
    // A correct password is refused too if the stored hash changed meanwhile, since it was
    // compared with the old one.
    if (!isAccepted || user.passwordHash() != m_checkedPasswordHash) {
        replyWithError(LoginResponseStatus::InvalidPasswordError);
        return;
    }
    // Reuse is ruled out when the directory login has just replaced the password, as the sessions
    // found could be about to end.
    UserSession* userSession = m_isSessionReuseAllowed
        ? findUserSessionForMobileDevice(
            user.userId(), m_request.clientType(), m_request.clientDeviceToken(), m_server)
        : nullptr;
    if (userSession) {
        qDebug().noquote() << "UserSession found for" << m_request.clientType().name()
                           << "mobile device";
    } else {
        userSession = m_server->userSessionPool()->createUserSession(user.userId(),
            UserSessionUtil::generateUserSessionId(), m_request.clientType(),
            m_request.clientDeviceToken(), QString(), QByteArray(),
            m_request.isClientSignedByProductionCertificate());
    }
    m_isDone = true;
    deleteLater();
    emit done(
        LoginResponse(m_request.requestId(), LoginResponseStatus::Success,
            userSession->userSessionId(), user.userId(), m_server->config().isCloudModeEnabled()),
        userSession);
}

// Type and device token must both match, so a second device of the same user gets its own session.
// Clients that are not mobile get null and with it a new session each time.
UserSession* LoginViaLocalDatabaseRoutine::findUserSessionForMobileDevice(
    qint64 userId, ClientType clientType, const QString& clientDeviceToken, OrlimoServer* server)
{
    if (!clientType.isMobile()) {
        return nullptr;
    }
    const QList<UserSession*> sessions = server->userSessionPool()->userSessionsByUserId(userId);
    for (UserSession* userSession : sessions) {
        if (userSession->clientType() == clientType
            && userSession->clientDeviceToken() == clientDeviceToken) {
            return userSession;
        }
    }
    return nullptr;
}

// On true the error has already been sent and the routine is due for deletion, so the caller must
// only return. It runs before and after the password check, as the account can be removed or
// deactivated in between.
bool LoginViaLocalDatabaseRoutine::isRefusedAsMissingOrInactive(const User& user)
{
    if (user.isNull()) {
        replyWithError(LoginResponseStatus::NoSuchUserError);
        return true;
    }
    // Every status other than Active is refused, whatever it is.
    if (user.status().value() != UserStatus::Active) {
        replyWithError(LoginResponseStatus::AccountIsNotActiveError);
        return true;
    }
    return false;
}

void LoginViaLocalDatabaseRoutine::replyWithError(LoginResponseStatus status)
{
    // Set before the signal, so that onPasswordCheckedOrFault() sends no second answer if a
    // listener throws.
    m_isDone = true;
    deleteLater();
    emit done(errorResponse(m_request, status, m_server), nullptr);
}

} // namespace network_message_processor_impl
