/*
 * Declares the reply that holds two registration flags, set through the constructor and exposed by
 * value.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

class ArgList;

namespace client_server_protocol {

class UserSelfRegistrationRequirementsResponse : public Response
{
public:
    UserSelfRegistrationRequirementsResponse();
    UserSelfRegistrationRequirementsResponse(
        int requestId, bool isUserSelfRegistrationEnabled, bool isEmailVerificationRequired);
    ~UserSelfRegistrationRequirementsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserSelfRegistrationRequirementsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    bool isUserSelfRegistrationEnabled() const { return m_isUserSelfRegistrationEnabled; }
    bool isEmailVerificationRequired() const { return m_isEmailVerificationRequired; }

private:
    // False is also what the null response reports, so a caller that skips the null check sees
    // registration as disabled.
    bool m_isUserSelfRegistrationEnabled = false;
    // In a null response this reads as no verification needed, which says nothing about the real
    // requirement.
    bool m_isEmailVerificationRequired = false;
};

} // namespace client_server_protocol
