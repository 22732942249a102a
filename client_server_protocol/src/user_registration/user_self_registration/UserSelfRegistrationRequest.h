/*
 * Declares the message that asks for a new user to be registered. One object holds all that the
 * request needs, set at construction and not changed by any method here.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class UserSelfRegistrationRequest : public Request
{
public:
    UserSelfRegistrationRequest();
    // Four QString parameters stand side by side, so swapped arguments still compile. The order is
    // the same as in the argument list.
    UserSelfRegistrationRequest(int requestId, const QString& userName, const QString& password,
        const QString& emailAddress, const QString& verificationCode);
    ~UserSelfRegistrationRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserSelfRegistrationRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const QString& userName() const { return m_userName; }
    // Returns the actual password, where toString() gives just its length, so keep the result out
    // of logs.
    const QString& password() const { return m_password; }
    const QString& emailAddress() const { return m_emailAddress; }
    const QString& verificationCode() const { return m_verificationCode; }

private:
    QString m_userName;
    QString m_password;
    QString m_emailAddress;
    QString m_verificationCode;
};

} // namespace client_server_protocol
