#pragma once

#include "ldap/src/LdapSearchResults.h"
#include "ldap/src/impl/LDAPPendingResult.h"

namespace ldap_impl {

/// The entries of one search, matched by its message id, until its SearchResultDone.
class LDAPSearchResultsImpl : public LDAPPendingResult<LdapSearchResults>
{
public:
    /// Fails when the final answer does not arrive within timeoutMs.
    LDAPSearchResultsImpl(
        LDAPClientImpl* client, int messageId, const LdapSearchConfig& config, int timeoutMs);

    const QList<LdapSearchResultEntry>& results() const override { return m_entries; }
    const LdapResult& result() const override { return m_result; }

private:
    void onNewLDAPMessage(const LDAPMessage& message) override;
    void onLDAPMessageSearchResultEntry(const LdapSearchResultEntry& entry);
    void onLDAPMessageSearchResultDone(const LdapResult& result);

    QList<LdapSearchResultEntry> m_entries;
    LdapResult m_result;
};

} // namespace ldap_impl
