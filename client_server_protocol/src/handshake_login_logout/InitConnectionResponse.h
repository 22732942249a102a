#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// Whether the session named by an InitConnectionRequest still exists. Carries no error on the
/// wire.
class InitConnectionResponse : public Response
{
public:
    enum Status : qint8 {
        StatusIsLoggedIn = 0,
        StatusLoginRequired = 1,
        StatusUnknownError = 3,
    };

    InitConnectionResponse();
    InitConnectionResponse(int requestId, Status status);
    /// Status StatusUnknownError; the error stays in the object and is not sent.
    InitConnectionResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static InitConnectionResponse fromArgs(const ArgList& args);
    QString toString() const override;

    /// 0, 1 and 3 give themselves; any other byte logs and gives StatusUnknownError.
    static Status castToStatus(qint8 statusValue);
    static QString statusName(Status status);

    Status status() const { return m_status; }

private:
    Status m_status;
};

} // namespace client_server_protocol
