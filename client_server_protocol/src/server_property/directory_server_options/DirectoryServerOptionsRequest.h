#pragma once

#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

class DirectoryServerOptionsRequest : public Request
{
public:
    DirectoryServerOptionsRequest();
    DirectoryServerOptionsRequest(int requestId);
    ~DirectoryServerOptionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static DirectoryServerOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
