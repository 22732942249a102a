#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"

class ArgList;

namespace client_server_protocol {

class DirectoryServerOptionsResponse : public Response
{
public:
    DirectoryServerOptionsResponse();
    DirectoryServerOptionsResponse(int requestId, const ResponseError& error,
        const DirectoryServerOptions& directoryServerOptions);
    ~DirectoryServerOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static DirectoryServerOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const DirectoryServerOptions& directoryServerOptions() const
    {
        return m_directoryServerOptions;
    }

private:
    DirectoryServerOptions m_directoryServerOptions;
};

} // namespace client_server_protocol
