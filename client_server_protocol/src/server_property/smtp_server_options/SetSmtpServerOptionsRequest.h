/*
 * Declares the request that replaces the SMTP server options and the response that answers it. The
 * response adds no data of its own, so it takes its constructors and decoding from
 * ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/permissions_options/src/SmtpServerOptions.h"

class ArgList;

namespace client_server_protocol {

class SetSmtpServerOptionsRequest : public Request
{
public:
    SetSmtpServerOptionsRequest();
    SetSmtpServerOptionsRequest(int requestId, const SmtpServerOptions& smtpServerOptions);
    ~SetSmtpServerOptionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetSmtpServerOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const SmtpServerOptions& smtpServerOptions() const { return m_smtpServerOptions; }

private:
    SmtpServerOptions m_smtpServerOptions;
};

class SetSmtpServerOptionsResponse : public ErrorOnlyResponse<SetSmtpServerOptionsResponse,
                                         NetworkMessageType::SetSmtpServerOptionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    // Hides the template behind the same fromArgs() call the other messages offer. The macros
    // expand here, so the location handed to decode() is this function and not the shared
    // template; Qt makes them null and 0 in builds without log context.
    static SetSmtpServerOptionsResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
