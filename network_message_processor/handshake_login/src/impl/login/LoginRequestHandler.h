#pragma once

#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "network_message_processor/src/RequestHandler.h"

#include <QHostAddress>

class Engine;
class UserSession;

namespace network_message_processor_impl {

/// Logs a user in against the local database or the organisation's directory server, answers
/// once with a LoginResponse and binds the requesting connection to the session. Serves binary
/// clients and the web API alike (the latter has no connection to bind). The server's
/// `LoginAdmission` lets it in: after its connection's earlier login has answered and when the
/// failed-login throttle allows; it owns the routine it runs. Holds its connection meanwhile:
/// what the client sends behind it is served after the answer, with the session it bound. It
/// answers and gives its place back to the admission on every path: a fault on a later turn
/// is answered as an unknown error (a lost pass then goes on to the event loop's net).
class LoginRequestHandler : public RequestHandler
{
    Q_OBJECT

public:
    explicit LoginRequestHandler(const client_server_protocol::LoginRequest& request);

    /// Asks for admission on the next turn of the event loop.
    void startAndDeleteLater() override;

    /// Whether the request goes to the directory server rather than the local database.
    static bool isDirectoryLogin(Engine* engine, const QString& userName);

    const client_server_protocol::LoginRequest& request() const { return m_request; }
    /// The requester's address; null for the web API.
    const QHostAddress& peerAddress() const { return m_peerAddress; }
    /// Called by the admission: starts the routine.
    void doStartLoginRoutine();
    /// Called by the admission: answers a failure of that status without any check, after
    /// `holdMillis`.
    void answerUnchecked(LoginResponseStatus status, qint64 holdMillis);

private slots:
    void askForAdmission();
    void onLoginRoutineDone(
        const client_server_protocol::LoginResponse& response, UserSession* userSession);

private:
    void startLoginRoutine();
    /// Tells the requester's connection whether its answer waits for the password check.
    void setAwaitingCheck(bool isAwaiting);
    /// Sends the answer, binds the session and lets the connection's next login in.
    void answer(const client_server_protocol::LoginResponse& response, UserSession* userSession);
    /// answer() of a failure after `holdMillis`, or at once.
    void answerFailureAfter(
        const client_server_protocol::LoginResponse& response, qint64 holdMillis);
    /// Runs a step of the handler; should it throw, the login is answered (when it was not)
    /// and finished before the exception goes on.
    template <typename Step> void finishOnFault(Step step);
    /// Binds the requester's connection to the session of a successful login.
    void bindConnection(UserSession* userSession);

    client_server_protocol::LoginRequest m_request;
    QHostAddress m_peerAddress;
    bool m_isAnswered = false;
};

} // namespace network_message_processor_impl
