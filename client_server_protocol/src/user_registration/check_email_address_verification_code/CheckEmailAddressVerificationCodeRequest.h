/*
 * Declares the message that hands in a verification code for checking. It is filled by a
 * constructor or by fromArgs() and then read through accessors, as it has no setters.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

// ArgList lives outside the namespace. A declaration is enough for these signatures, but code that
// calls toArgs() needs the full type.
class ArgList;

namespace client_server_protocol {

class CheckEmailAddressVerificationCodeRequest : public Request
{
public:
    CheckEmailAddressVerificationCodeRequest();
    CheckEmailAddressVerificationCodeRequest(int requestId, const QString& userName,
        const QString& emailAddress, const QString& verificationCode);
    ~CheckEmailAddressVerificationCodeRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static CheckEmailAddressVerificationCodeRequest fromArgs(const ArgList& args);
    QString toString() const override;

    // The accessors return references into this object, so copy the value if the message is a
    // temporary.
    const QString& userName() const { return m_userName; }
    const QString& emailAddress() const { return m_emailAddress; }
    const QString& verificationCode() const { return m_verificationCode; }

private:
    QString m_userName;
    QString m_emailAddress;
    QString m_verificationCode;
};

} // namespace client_server_protocol
