/*
 * Declares a query that adds no fields to its base class, so the request id is all that toArgs has
 * to send.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks for the server's health figures.
class ServerHealthRequest : public Request
{
public:
    ServerHealthRequest();
    explicit ServerHealthRequest(int requestId);

    ArgList toArgs() const override;
    static ServerHealthRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
