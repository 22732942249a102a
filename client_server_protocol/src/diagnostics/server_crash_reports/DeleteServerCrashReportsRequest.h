#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// Asks the server to delete all its crash report files.
class DeleteServerCrashReportsRequest : public Request
{
public:
    DeleteServerCrashReportsRequest();
    explicit DeleteServerCrashReportsRequest(int requestId);

    ArgList toArgs() const override;
    static DeleteServerCrashReportsRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

class DeleteServerCrashReportsResponse : public Response
{
public:
    DeleteServerCrashReportsResponse();
    DeleteServerCrashReportsResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static DeleteServerCrashReportsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
