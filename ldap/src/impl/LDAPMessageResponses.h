#pragma once

#include "ldap/src/LdapResult.h"
#include "ldap/src/LdapSearchResultEntry.h"
#include "ldap/src/impl/LDAPMessage.h"

// The responses the client reads. They are never written: their toAsn1Args() is empty.

namespace ldap_impl {

/// A response whose contents are one LDAPResult; null when it does not decode. A bind
/// response's serverSaslCreds and every referral are not read.
template <LDAPMessage::Type MessageType> class LDAPMessageResultResponse : public LDAPMessage
{
public:
    LDAPMessageResultResponse() = default;
    LDAPMessageResultResponse(int messageId, const LdapResult& result)
        : LDAPMessage(MessageType, messageId)
        , m_result(result)
    { }

    Asn1ArgList toAsn1Args() const override { return Asn1ArgList(); }
    static LDAPMessageResultResponse fromAsn1Args(int messageId, const Asn1ArgList& contents);

    const LdapResult& result() const { return m_result; }

private:
    LdapResult m_result;
};

using LDAPMessageBindResponse = LDAPMessageResultResponse<LDAPMessage::BindResponse>;
using LDAPMessageSearchResultDone = LDAPMessageResultResponse<LDAPMessage::SearchResultDone>;
using LDAPMessageModifyResponse = LDAPMessageResultResponse<LDAPMessage::ModifyResponse>;
using LDAPMessageAddResponse = LDAPMessageResultResponse<LDAPMessage::AddResponse>;
using LDAPMessageDeleteResponse = LDAPMessageResultResponse<LDAPMessage::DeleteResponse>;
using LDAPMessageModifyDNResponse = LDAPMessageResultResponse<LDAPMessage::ModifyDNResponse>;
using LDAPMessageCompareResponse = LDAPMessageResultResponse<LDAPMessage::CompareResponse>;

/// One entry of a search; null (silently) when its contents do not decode.
class LDAPMessageSearchResultEntry : public LDAPMessage
{
public:
    LDAPMessageSearchResultEntry() = default;
    LDAPMessageSearchResultEntry(int messageId, const LdapSearchResultEntry& entry);

    Asn1ArgList toAsn1Args() const override { return Asn1ArgList(); }
    static LDAPMessageSearchResultEntry fromAsn1Args(int messageId, const Asn1ArgList& contents);

    const LdapSearchResultEntry& entry() const { return m_entry; }

private:
    LdapSearchResultEntry m_entry;
};

} // namespace ldap_impl
