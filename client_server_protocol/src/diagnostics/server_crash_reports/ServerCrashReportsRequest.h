#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks for at most a number of the server's crash reports, newest first.
class ServerCrashReportsRequest : public Request
{
public:
    ServerCrashReportsRequest();
    ServerCrashReportsRequest(int requestId, int limit);

    ArgList toArgs() const override;
    static ServerCrashReportsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint32 limit() const { return m_limit; }

private:
    qint32 m_limit;
};

} // namespace client_server_protocol
