#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class SendEmailAddressVerificationCodeRequest : public Request
{
public:
    SendEmailAddressVerificationCodeRequest();
    SendEmailAddressVerificationCodeRequest(
        int requestId, const QString& userName, const QString& emailAddress);
    ~SendEmailAddressVerificationCodeRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SendEmailAddressVerificationCodeRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const QString& userName() const { return m_userName; }
    const QString& emailAddress() const { return m_emailAddress; }

private:
    QString m_userName;
    QString m_emailAddress;
};

} // namespace client_server_protocol
