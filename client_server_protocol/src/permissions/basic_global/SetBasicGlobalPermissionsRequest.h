#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/GlobalPermissions.h"

class ArgList;

namespace client_server_protocol {

class SetBasicGlobalPermissionsRequest : public Request
{
public:
    SetBasicGlobalPermissionsRequest();
    SetBasicGlobalPermissionsRequest(
        int requestId, const GlobalPermissions& basicGlobalPermissions);
    ~SetBasicGlobalPermissionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetBasicGlobalPermissionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const GlobalPermissions& basicGlobalPermissions() const { return m_basicGlobalPermissions; }

private:
    GlobalPermissions m_basicGlobalPermissions;
};

class SetBasicGlobalPermissionsResponse : public Response
{
public:
    SetBasicGlobalPermissionsResponse();
    SetBasicGlobalPermissionsResponse(int requestId, const ResponseError& error);
    ~SetBasicGlobalPermissionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetBasicGlobalPermissionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
