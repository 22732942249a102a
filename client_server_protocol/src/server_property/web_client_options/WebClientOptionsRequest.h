#pragma once

#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

class WebClientOptionsRequest : public Request
{
public:
    WebClientOptionsRequest();
    WebClientOptionsRequest(int requestId);
    ~WebClientOptionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static WebClientOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
