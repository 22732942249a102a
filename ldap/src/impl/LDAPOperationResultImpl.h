#pragma once

#include "ldap/src/LdapOperationResult.h"
#include "ldap/src/impl/LDAPPendingResult.h"

namespace ldap_impl {

/// The result of one add, remove, compare or modify request, matched by its message id.
class LDAPOperationResultImpl : public LDAPPendingResult<LdapOperationResult>
{
public:
    /// Fails when no answer arrives within timeoutMs.
    LDAPOperationResultImpl(LDAPClientImpl* client, int messageId, int timeoutMs);

    const LdapResult& result() const override { return m_result; }

private:
    void onNewLDAPMessage(const LDAPMessage& message) override;

    LdapResult m_result;
};

} // namespace ldap_impl
