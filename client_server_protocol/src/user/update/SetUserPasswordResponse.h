#pragma once

#include "client_server_protocol/src/core/Response.h"

class ArgList;

namespace client_server_protocol {

class SetUserPasswordResponse : public Response
{
public:
    SetUserPasswordResponse();
    SetUserPasswordResponse(int requestId, const ResponseError& error, qint64 userId);
    ~SetUserPasswordResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserPasswordResponse fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }

private:
    qint64 m_userId = 0;
};

} // namespace client_server_protocol
