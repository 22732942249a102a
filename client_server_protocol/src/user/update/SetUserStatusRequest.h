#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/UserStatus.h"

class ArgList;

namespace client_server_protocol {

class SetUserStatusRequest : public Request
{
public:
    SetUserStatusRequest();
    SetUserStatusRequest(int requestId, qint64 userId, const UserStatus& userStatus);
    ~SetUserStatusRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserStatusRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const UserStatus& userStatus() const { return m_userStatus; }

private:
    qint64 m_userId = 0;
    UserStatus m_userStatus = UserStatus::Active;
};

class SetUserStatusResponse : public Response
{
public:
    SetUserStatusResponse();
    SetUserStatusResponse(int requestId, const ResponseError& error);
    ~SetUserStatusResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserStatusResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
