/*
 * Delivers a UserSelfRegistrationOptions value together with the request id and error of a
 * Response. toArgs() flattens the message and fromArgs() restores it.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"

class ArgList;

namespace client_server_protocol {

class UserSelfRegistrationOptionsResponse : public Response
{
public:
    UserSelfRegistrationOptionsResponse();
    UserSelfRegistrationOptionsResponse(int requestId, const ResponseError& error,
        const UserSelfRegistrationOptions& userSelfRegistrationOptions);
    ~UserSelfRegistrationOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserSelfRegistrationOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    // Returns a reference into this message; copy the options if they must outlive it, as with the
    // temporary that fromArgs() returns.
    const UserSelfRegistrationOptions& userSelfRegistrationOptions() const
    {
        return m_userSelfRegistrationOptions;
    }

private:
    UserSelfRegistrationOptions m_userSelfRegistrationOptions;
};

} // namespace client_server_protocol
