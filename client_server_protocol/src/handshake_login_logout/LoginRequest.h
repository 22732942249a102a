#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "model/users_rooms/src/ClientType.h"

#include <QString>

namespace client_server_protocol {

/// A login with user name and password, the client's platform, its push device token and
/// whether the client application is signed with the production certificate.
class LoginRequest : public Request
{
public:
    LoginRequest();
    LoginRequest(int requestId, const QString& userName, const QString& password,
        const ClientType& clientType, const QString& clientDeviceToken,
        bool isClientSignedByProductionCertificate);

    ArgList toArgs() const override;
    /// Client type and device token are read only as a pair when more than four elements
    /// arrive, the production flag only when more than five (else true). A failure log never
    /// shows the password or the device token.
    static LoginRequest fromArgs(const ArgList& args);
    /// Never shows the password; the device token only as its length.
    QString toString() const override;

    const QString& userName() const { return m_userName; }
    const QString& password() const { return m_password; }
    ClientType clientType() const { return m_clientType; }
    const QString& clientDeviceToken() const { return m_clientDeviceToken; }
    bool isClientSignedByProductionCertificate() const
    {
        return m_isClientSignedByProductionCertificate;
    }

private:
    QString m_userName;
    QString m_password;
    ClientType m_clientType;
    QString m_clientDeviceToken;
    bool m_isClientSignedByProductionCertificate;
};

} // namespace client_server_protocol
