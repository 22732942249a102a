#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/GlobalPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Replaces the personal global permissions of one user.
class SetPersonalGlobalPermissionsRequest : public Request
{
public:
    SetPersonalGlobalPermissionsRequest();
    SetPersonalGlobalPermissionsRequest(
        int requestId, qint64 userId, const GlobalPermissions& personalGlobalPermissions);
    ~SetPersonalGlobalPermissionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetPersonalGlobalPermissionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const GlobalPermissions& personalGlobalPermissions() const
    {
        return m_personalGlobalPermissions;
    }

private:
    qint64 m_userId = 0;
    GlobalPermissions m_personalGlobalPermissions;
};

class SetPersonalGlobalPermissionsResponse : public Response
{
public:
    SetPersonalGlobalPermissionsResponse();
    SetPersonalGlobalPermissionsResponse(int requestId, const ResponseError& error);
    ~SetPersonalGlobalPermissionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetPersonalGlobalPermissionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
