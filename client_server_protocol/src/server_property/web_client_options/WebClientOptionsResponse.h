#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/WebClientOptions.h"

class ArgList;

namespace client_server_protocol {

class WebClientOptionsResponse : public Response
{
public:
    WebClientOptionsResponse();
    WebClientOptionsResponse(
        int requestId, const ResponseError& error, const WebClientOptions& webClientOptions);
    ~WebClientOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static WebClientOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const WebClientOptions& webClientOptions() const { return m_webClientOptions; }

private:
    WebClientOptions m_webClientOptions;
};

} // namespace client_server_protocol
