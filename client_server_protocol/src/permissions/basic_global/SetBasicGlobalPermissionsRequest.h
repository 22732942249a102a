/*
 * Carries a request to set the basic global permissions, together with its reply. The request
 * holds the new permissions and is rebuilt from an argument list by fromArgs, while the reply adds
 * no data of its own and leaves its decoding to ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

class SetBasicGlobalPermissionsResponse
    : public ErrorOnlyResponse<SetBasicGlobalPermissionsResponse,
          NetworkMessageType::SetBasicGlobalPermissionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetBasicGlobalPermissionsResponse fromArgs(const ArgList& args)
    {
        // The macros expand at this call, so decode is handed the source position of this fromArgs
        // and not one inside the shared base.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
