#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponseStatus.h"

#include <QByteArray>
#include <QMetaType>

namespace client_server_protocol {

/// The outcome of a login: the status, on success the session id and the user id, and the
/// server's cloud-mode flag. Carries no error on the wire.
class LoginResponse : public Response
{
public:
    LoginResponse();
    LoginResponse(int requestId, const LoginResponseStatus& status, const QByteArray& userSessionId,
        qint64 userId, bool isCloudModeEnabled);
    /// The null content with the id and the error; the error is not sent.
    LoginResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    /// User id (else -1) and cloud flag (else false) are optional trailing elements.
    static LoginResponse fromArgs(const ArgList& args);
    /// Shows the session id only as its length.
    QString toString() const override;

    LoginResponseStatus status() const { return m_status; }
    const QByteArray& userSessionId() const { return m_userSessionId; }
    qint64 userId() const { return m_userId; }
    bool isCloudModeEnabled() const { return m_isCloudModeEnabled; }

private:
    LoginResponseStatus m_status;
    QByteArray m_userSessionId;
    qint64 m_userId;
    bool m_isCloudModeEnabled;
};

} // namespace client_server_protocol

Q_DECLARE_METATYPE(client_server_protocol::LoginResponse)
