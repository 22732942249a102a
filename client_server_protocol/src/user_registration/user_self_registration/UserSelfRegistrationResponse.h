/*
 * Declares the reply to a self-registration request, which holds a UserSelfRegistrationError and
 * no further text about the failure.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationError.h"

class ArgList;

namespace client_server_protocol {

class UserSelfRegistrationResponse : public Response
{
public:
    UserSelfRegistrationResponse();
    UserSelfRegistrationResponse(
        int requestId, const UserSelfRegistrationError& userSelfRegistrationError);
    ~UserSelfRegistrationResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserSelfRegistrationResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const UserSelfRegistrationError& userSelfRegistrationError() const
    {
        return m_userSelfRegistrationError;
    }

private:
    // UserSelfRegistrationError has no default constructor, so the null response needs this
    // initializer. It also means that a null response reports NoError: rule out the null message
    // before taking this as success.
    UserSelfRegistrationError m_userSelfRegistrationError = UserSelfRegistrationError::NoError;
};

} // namespace client_server_protocol
