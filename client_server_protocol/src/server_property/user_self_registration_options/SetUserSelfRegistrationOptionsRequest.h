#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"

class ArgList;

namespace client_server_protocol {

class SetUserSelfRegistrationOptionsRequest : public Request
{
public:
    SetUserSelfRegistrationOptionsRequest();
    SetUserSelfRegistrationOptionsRequest(
        int requestId, const UserSelfRegistrationOptions& userSelfRegistrationOptions);
    ~SetUserSelfRegistrationOptionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserSelfRegistrationOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const UserSelfRegistrationOptions& userSelfRegistrationOptions() const
    {
        return m_userSelfRegistrationOptions;
    }

private:
    UserSelfRegistrationOptions m_userSelfRegistrationOptions;
};

class SetUserSelfRegistrationOptionsResponse : public Response
{
public:
    SetUserSelfRegistrationOptionsResponse();
    SetUserSelfRegistrationOptionsResponse(int requestId, const ResponseError& error);
    ~SetUserSelfRegistrationOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserSelfRegistrationOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
