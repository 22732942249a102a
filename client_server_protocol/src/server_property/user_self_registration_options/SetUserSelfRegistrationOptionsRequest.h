/*
 * Declares the request that stores new user self-registration options and its response, which
 * holds no more than ErrorOnlyResponse provides. Both are rebuilt from an argument list by a
 * static fromArgs().
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

    // Gives access to the options held by this message, so copy them if they are needed after it
    // is destroyed.
    const UserSelfRegistrationOptions& userSelfRegistrationOptions() const
    {
        return m_userSelfRegistrationOptions;
    }

private:
    UserSelfRegistrationOptions m_userSelfRegistrationOptions;
};

class SetUserSelfRegistrationOptionsResponse
    : public ErrorOnlyResponse<SetUserSelfRegistrationOptionsResponse,
          NetworkMessageType::SetUserSelfRegistrationOptionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    // Passes its own source location along because decode() is shared by the error-only responses;
    // the macros would name the template if they were used there.
    static SetUserSelfRegistrationOptionsResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
