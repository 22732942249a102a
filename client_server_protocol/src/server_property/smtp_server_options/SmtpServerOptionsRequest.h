#pragma once

#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

class SmtpServerOptionsRequest : public Request
{
public:
    SmtpServerOptionsRequest();
    SmtpServerOptionsRequest(int requestId);
    ~SmtpServerOptionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SmtpServerOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
