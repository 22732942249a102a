#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/User.h"

class ArgList;

namespace client_server_protocol {

class CreateUserResponse : public Response
{
public:
    CreateUserResponse();
    CreateUserResponse(int requestId, const ResponseError& error, const User& createdUser);
    ~CreateUserResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static CreateUserResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const User& createdUser() const { return m_createdUser; }

private:
    User m_createdUser;
};

} // namespace client_server_protocol
