#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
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

class SetUserProfileFieldsResponse : public Response
{
public:
    SetUserProfileFieldsResponse();
    SetUserProfileFieldsResponse(int requestId, const ResponseError& error);
    ~SetUserProfileFieldsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserProfileFieldsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
