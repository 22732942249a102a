#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks for the connection quality of the users who share a room with the requester.
class PingScoresRequest : public Request
{
public:
    PingScoresRequest();
    explicit PingScoresRequest(int requestId);

    ArgList toArgs() const override;
    static PingScoresRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
