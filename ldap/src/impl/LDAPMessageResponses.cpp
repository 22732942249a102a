/*
 * Turns the decoded contents of a response into a message object, leaving the parsing to
 * LDAPUtils. Contents that do not decode give a default-constructed message, which has lost the
 * message ID and so cannot match a waiting request by it.
 */
#include "ldap/src/impl/LDAPMessageResponses.h"

#include "ldap/src/impl/LDAPUtils.h"

namespace ldap_impl {

template <LDAPMessage::Type MessageType>
LDAPMessageResultResponse<MessageType> LDAPMessageResultResponse<MessageType>::fromAsn1Args(
    int messageId, const Asn1ArgList& contents)
{
    const LdapResult result = LDAPUtils::asn1ArgsToLDAPResult(contents);
    if (result.isNull()) {
        return LDAPMessageResultResponse();
    }
    return LDAPMessageResultResponse(messageId, result);
}

// The template's fromAsn1Args() is defined in this source file, so other sources can link only to
// the instantiations listed here. A further result-only response needs its own line as well as its
// alias in the header.
template class LDAPMessageResultResponse<LDAPMessage::BindResponse>;
template class LDAPMessageResultResponse<LDAPMessage::SearchResultDone>;
template class LDAPMessageResultResponse<LDAPMessage::ModifyResponse>;
template class LDAPMessageResultResponse<LDAPMessage::AddResponse>;
template class LDAPMessageResultResponse<LDAPMessage::DeleteResponse>;
template class LDAPMessageResultResponse<LDAPMessage::ModifyDNResponse>;
template class LDAPMessageResultResponse<LDAPMessage::CompareResponse>;

LDAPMessageSearchResultEntry::LDAPMessageSearchResultEntry(
    int messageId, const LdapSearchResultEntry& entry)
    : LDAPMessage(SearchResultEntry, messageId)
    , m_entry(entry)
{ }

LDAPMessageSearchResultEntry LDAPMessageSearchResultEntry::fromAsn1Args(
    int messageId, const Asn1ArgList& contents)
{
    const LdapSearchResultEntry entry = LDAPUtils::createSearchEntry(contents);
    if (entry.isNull()) {
        return LDAPMessageSearchResultEntry();
    }
    return LDAPMessageSearchResultEntry(messageId, entry);
}

} // namespace ldap_impl
