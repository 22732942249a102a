#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/GlobalPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire: the permissions follow the request id directly.
class BasicGlobalPermissionsResponse : public Response
{
public:
    BasicGlobalPermissionsResponse();
    BasicGlobalPermissionsResponse(int requestId, const GlobalPermissions& basicGlobalPermissions);
    ~BasicGlobalPermissionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static BasicGlobalPermissionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const GlobalPermissions& basicGlobalPermissions() const { return m_basicGlobalPermissions; }

private:
    GlobalPermissions m_basicGlobalPermissions;
};

} // namespace client_server_protocol
