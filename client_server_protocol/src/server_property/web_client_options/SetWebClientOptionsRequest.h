/*
 * Pairs a request that carries WebClientOptions with its reply, which reuses the shared error-only
 * response template. The request needs its own encoding for the options, while the reply adds no
 * fields.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

class SetWebClientOptionsResponse : public ErrorOnlyResponse<SetWebClientOptionsResponse,
                                        NetworkMessageType::SetWebClientOptionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetWebClientOptionsResponse fromArgs(const ArgList& args)
    {
        // The QT_MESSAGELOG macros expand where they are written, so decode() receives this
        // function's location rather than one inside the shared template.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
