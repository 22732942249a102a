#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/UserList.h"

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire; keeps the users in the order received.
class SearchUserResponse : public Response
{
public:
    SearchUserResponse();
    SearchUserResponse(int requestId, const UserList& foundUsers);
    ~SearchUserResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SearchUserResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const UserList& foundUsers() const { return m_foundUsers; }

private:
    UserList m_foundUsers;
};

} // namespace client_server_protocol
