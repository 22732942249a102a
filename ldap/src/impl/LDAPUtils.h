#pragma once

#include "ldap/src/Asn1ArgList.h"
#include "ldap/src/LdapAttribute.h"
#include "ldap/src/LdapResult.h"
#include "ldap/src/LdapSearchResultEntry.h"

namespace ldap_impl {

/// Conversions between BER element lists and the LDAP value types.
class LDAPUtils
{
public:
    /// The LDAPResult of a response's protocolOp contents; null (logged "Wrong args.") when a
    /// component is missing, mistyped or carries an unassigned code.
    static LdapResult asn1ArgsToLDAPResult(const Asn1ArgList& contents);
    /// The two elements of a PartialAttribute: the name as OCTET STRING and a SET of one OCTET
    /// STRING per value, in order.
    static Asn1ArgList asn1ArgsFromLDAPAttribute(const LdapAttribute& attribute);
    /// A SearchResultEntry's contents (objectName, PartialAttributeList); null when anything in
    /// them does not decode.
    static LdapSearchResultEntry createSearchEntry(const Asn1ArgList& contents);
    /// One PartialAttribute's contents; null when they do not decode.
    static LdapAttribute createAttribute(const Asn1ArgList& contents);
};

} // namespace ldap_impl
