#pragma once

#include "client_server_protocol/src/core/Response.h"

class ArgList;

namespace client_server_protocol {

class CheckEmailAddressVerificationCodeResponse : public Response
{
public:
    CheckEmailAddressVerificationCodeResponse();
    CheckEmailAddressVerificationCodeResponse(int requestId, bool isVerificationCodeValid);
    ~CheckEmailAddressVerificationCodeResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static CheckEmailAddressVerificationCodeResponse fromArgs(const ArgList& args);
    QString toString() const override;

    bool isVerificationCodeValid() const { return m_isVerificationCodeValid; }

private:
    bool m_isVerificationCodeValid = false;
};

} // namespace client_server_protocol
