#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"

class ArgList;

namespace client_server_protocol {

/// changeAdminPassword false keeps the stored admin password and ignores the one in the options.
class SetDirectoryServerOptionsRequest : public Request
{
public:
    SetDirectoryServerOptionsRequest();
    SetDirectoryServerOptionsRequest(int requestId,
        const DirectoryServerOptions& directoryServerOptions, bool changeAdminPassword);
    ~SetDirectoryServerOptionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetDirectoryServerOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const DirectoryServerOptions& directoryServerOptions() const
    {
        return m_directoryServerOptions;
    }
    bool changeAdminPassword() const { return m_changeAdminPassword; }

private:
    DirectoryServerOptions m_directoryServerOptions;
    bool m_changeAdminPassword = false;
};

class SetDirectoryServerOptionsResponse
    : public ErrorOnlyResponse<SetDirectoryServerOptionsResponse,
          NetworkMessageType::SetDirectoryServerOptionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetDirectoryServerOptionsResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
