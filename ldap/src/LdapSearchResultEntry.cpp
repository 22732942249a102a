/*
 * Builds non-null entries and compares them field by field.
 */
#include "ldap/src/LdapSearchResultEntry.h"

LdapSearchResultEntry::LdapSearchResultEntry(
    const QString& dn, const QList<LdapAttribute>& attributes)
    : m_isNull(false)
    , m_dn(dn)
    , m_attributes(attributes)
{ }

// The DN is compared as plain text, so dc=a and DC=A differ.
bool LdapSearchResultEntry::operator==(const LdapSearchResultEntry& other) const
{
    return m_isNull == other.m_isNull && m_dn == other.m_dn && m_attributes == other.m_attributes;
}
