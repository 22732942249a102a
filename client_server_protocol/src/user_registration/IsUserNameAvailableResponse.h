#pragma once

#include "client_server_protocol/src/core/Response.h"

class ArgList;

namespace client_server_protocol {

class IsUserNameAvailableResponse : public Response
{
public:
    IsUserNameAvailableResponse();
    IsUserNameAvailableResponse(int requestId, bool isUserNameAvailable);
    ~IsUserNameAvailableResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static IsUserNameAvailableResponse fromArgs(const ArgList& args);
    QString toString() const override;

    bool isUserNameAvailable() const { return m_isUserNameAvailable; }

private:
    bool m_isUserNameAvailable = false;
};

} // namespace client_server_protocol
