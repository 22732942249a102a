#pragma once

#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponseStatus.h"
#include "engine/src/PasswordWorkPool.h"
#include "model/users_rooms/src/ClientType.h"

#include <QObject>
#include <QString>

class OrlimoServer;
class User;
class UserSession;

namespace network_message_processor_impl {

/// Checks a login against the local database and, on success, creates the user session or
/// reuses a mobile device's one. The password is compared only through the engine's hashing,
/// never with the stored text, on the engine's password pool; the routine answers on the main
/// thread and deletes itself afterwards. A child of the server until its caller takes it over,
/// so that a check still running when its owner goes answers nobody.
class LoginViaLocalDatabaseRoutine : public QObject
{
    Q_OBJECT

public:
    /// `userName` is the name to look the user up by; empty for the name in the request.
    LoginViaLocalDatabaseRoutine(const client_server_protocol::LoginRequest& request,
        OrlimoServer* server, const QString& userName = QString());

    /// Starts the check; done() follows exactly once, at once for an unknown or inactive user.
    void startAndDeleteLater();
    /// For a user whose stored password value has just changed: his sessions are ending, so a
    /// mobile device gets a new session instead of its old one. Call before starting.
    void refuseSessionReuse() { m_isSessionReuseAllowed = false; }
    /// The stored value that the sent password is already known to verify against: a user who
    /// still has it is not checked a second time.
    void setProvenPasswordHash(const QString& storedValue) { m_provenPasswordHash = storedValue; }
    /// The password pool's lane of this login's check (its peer's address); call before
    /// starting.
    void setPasswordWorkLane(const PasswordWorkPool::Lane& lane) { m_passwordWorkLane = lane; }

    /// A mobile device's session of that user with exactly that device token; null for other
    /// client types or when there is none.
    static UserSession* findUserSessionForMobileDevice(qint64 userId, ClientType clientType,
        const QString& clientDeviceToken, OrlimoServer* server);

    /// Whether the sent text is the password behind the stored hash: either the text itself or
    /// its SHA-1 hex (the form clients may send) is checked by the engine's hashing.
    static bool isPasswordAccepted(const QString& storedPasswordHash, const QString& sentPassword);

    /// The failure answer: no session id, user id -1.
    static client_server_protocol::LoginResponse errorResponse(
        const client_server_protocol::LoginRequest& request, LoginResponseStatus status,
        OrlimoServer* server);

signals:
    /// The session is null on failure.
    void done(const client_server_protocol::LoginResponse& response, UserSession* userSession);

private:
    void onPasswordChecked(bool isAccepted);
    /// onPasswordChecked() on the later turn the check comes back on: should it throw before
    /// the routine answered, the answer is an unknown error, and the exception goes on.
    void onPasswordCheckedOrFault(bool isAccepted);
    /// Answers the refusal for a missing or inactive user; false when the user may go on.
    bool isRefusedAsMissingOrInactive(const User& user);
    void replyWithError(LoginResponseStatus status);

    client_server_protocol::LoginRequest m_request;
    OrlimoServer* m_server;
    QString m_userName;
    qint64 m_userId = -1;
    QString m_checkedPasswordHash;
    bool m_isSessionReuseAllowed = true;
    QString m_provenPasswordHash;
    PasswordWorkPool::Lane m_passwordWorkLane;
    bool m_isDone = false;
};

} // namespace network_message_processor_impl
