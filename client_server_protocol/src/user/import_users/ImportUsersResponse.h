#pragma once

#include "client_server_protocol/src/core/Response.h"

class ArgList;

namespace client_server_protocol {

class ImportUsersResponse : public Response
{
public:
    ImportUsersResponse();
    ImportUsersResponse(int requestId, const ResponseError& error);
    ~ImportUsersResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static ImportUsersResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
