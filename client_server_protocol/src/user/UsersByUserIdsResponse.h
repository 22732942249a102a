#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/UserSet.h"

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire; the users come sorted by user id, one per id.
class UsersByUserIdsResponse : public Response
{
public:
    UsersByUserIdsResponse();
    UsersByUserIdsResponse(int requestId, const UserSet& users);
    ~UsersByUserIdsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UsersByUserIdsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const UserSet& users() const { return m_users; }

private:
    UserSet m_users;
};

} // namespace client_server_protocol
