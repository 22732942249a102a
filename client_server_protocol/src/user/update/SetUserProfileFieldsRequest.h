/*
 * Declares the message pair for setting a user's profile fields. The request holds a user id with
 * its own UserProperties value, and the response takes its constructors from the shared error-only
 * template. Both offer a static fromArgs, but the response passes the work on to the template's
 * decode.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/users_rooms/src/UserProperties.h"

class ArgList;

namespace client_server_protocol {

class SetUserProfileFieldsRequest : public Request
{
public:
    SetUserProfileFieldsRequest();
    SetUserProfileFieldsRequest(
        int requestId, qint64 userId, const UserProperties& userProfileFields);
    ~SetUserProfileFieldsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserProfileFieldsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const UserProperties& userProfileFields() const { return m_userProfileFields; }

private:
    qint64 m_userId = 0;
    UserProperties m_userProfileFields;
};

class SetUserProfileFieldsResponse : public ErrorOnlyResponse<SetUserProfileFieldsResponse,
                                         NetworkMessageType::SetUserProfileFieldsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetUserProfileFieldsResponse fromArgs(const ArgList& args)
    {
        // In builds without message log context Qt turns these macros into null pointers and a
        // zero line, so decode gets no location there.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
