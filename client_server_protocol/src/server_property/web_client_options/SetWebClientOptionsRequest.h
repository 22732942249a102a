#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/WebClientOptions.h"

class ArgList;

namespace client_server_protocol {

class SetWebClientOptionsRequest : public Request
{
public:
    SetWebClientOptionsRequest();
    SetWebClientOptionsRequest(int requestId, const WebClientOptions& webClientOptions);
    ~SetWebClientOptionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetWebClientOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const WebClientOptions& webClientOptions() const { return m_webClientOptions; }

private:
    WebClientOptions m_webClientOptions;
};

class SetWebClientOptionsResponse : public Response
{
public:
    SetWebClientOptionsResponse();
    SetWebClientOptionsResponse(int requestId, const ResponseError& error);
    ~SetWebClientOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetWebClientOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
