#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/SmtpServerOptions.h"

class ArgList;

namespace client_server_protocol {

class SmtpServerOptionsResponse : public Response
{
public:
    SmtpServerOptionsResponse();
    SmtpServerOptionsResponse(
        int requestId, const ResponseError& error, const SmtpServerOptions& smtpServerOptions);
    ~SmtpServerOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SmtpServerOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const SmtpServerOptions& smtpServerOptions() const { return m_smtpServerOptions; }

private:
    SmtpServerOptions m_smtpServerOptions;
};

} // namespace client_server_protocol
