#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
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

class SetSmtpServerOptionsResponse : public Response
{
public:
    SetSmtpServerOptionsResponse();
    SetSmtpServerOptionsResponse(int requestId, const ResponseError& error);
    ~SetSmtpServerOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetSmtpServerOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
