#pragma once

#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "network_message_processor/src/RequestHandler.h"

class Engine;
class UserSession;

namespace network_message_processor_impl {

/// Logs a user in against the local database or the organisation's directory server, answers
/// once with a LoginResponse and binds the requesting connection to the session. Serves binary
/// clients and the web API alike (the latter has no connection to bind).
class LoginRequestHandler : public RequestHandler
{
    Q_OBJECT

public:
    explicit LoginRequestHandler(const client_server_protocol::LoginRequest& request);

    /// Starts on the next turn of the event loop.
    void startAndDeleteLater() override;

    /// Whether the request goes to the directory server rather than the local database.
    static bool isDirectoryLogin(Engine* engine, const QString& userName);

private slots:
    void doStartLoginRoutine();
    void onLoginRoutineDone(
        const client_server_protocol::LoginResponse& response, UserSession* userSession);

private:
    client_server_protocol::LoginRequest m_request;
    bool m_isAnswered = false;
};

} // namespace network_message_processor_impl
