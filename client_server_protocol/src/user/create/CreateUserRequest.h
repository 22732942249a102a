#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "model/users_rooms/src/UserProperties.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

/// The properties element is optional on read: without it the user gets empty properties.
class CreateUserRequest : public Request
{
public:
    CreateUserRequest();
    CreateUserRequest(int requestId, const QString& userName, const QString& password,
        const UserProperties& userProperties);
    ~CreateUserRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static CreateUserRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const QString& userName() const { return m_userName; }
    const QString& password() const { return m_password; }
    const UserProperties& userProperties() const { return m_userProperties; }

private:
    QString m_userName;
    QString m_password;
    UserProperties m_userProperties;
};

} // namespace client_server_protocol
