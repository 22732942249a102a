/*
 * Collects the entries of one search as they arrive and finishes on its closing message. The base
 * class has already matched the message ID, and other message types are ignored.
 */
#include "ldap/src/impl/LDAPSearchResultsImpl.h"

#include "ldap/src/impl/LDAPMessageResponses.h"

namespace ldap_impl {

LDAPSearchResultsImpl::LDAPSearchResultsImpl(
    LDAPClientImpl* client, int messageId, const LdapSearchConfig& config, int timeoutMs)
    : LDAPPendingResult(client, messageId, timeoutMs, "search", config)
{ }

void LDAPSearchResultsImpl::onNewLDAPMessage(const LDAPMessage& message)
{
    if (message.type() == LDAPMessage::SearchResultEntry) {
        onLDAPMessageSearchResultEntry(
            static_cast<const LDAPMessageSearchResultEntry&>(message).entry());
    } else if (message.type() == LDAPMessage::SearchResultDone) {
        onLDAPMessageSearchResultDone(
            static_cast<const LDAPMessageSearchResultDone&>(message).result());
    }
}

void LDAPSearchResultsImpl::onLDAPMessageSearchResultEntry(const LdapSearchResultEntry& entry)
{
    // Entries stay here if the search later fails, so only the Finished state marks the list as
    // complete.
    m_entries.append(entry);
}

void LDAPSearchResultsImpl::onLDAPMessageSearchResultDone(const LdapResult& result)
{
    // Stored first, since finish() notifies listeners synchronously.
    m_result = result;
    finish();
}

} // namespace ldap_impl
