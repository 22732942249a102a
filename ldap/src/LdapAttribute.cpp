/*
 * Equality includes the null flag, so a null attribute differs from one built with an empty name
 * and no values.
 */
#include "ldap/src/LdapAttribute.h"

LdapAttribute::LdapAttribute(const QString& name, const LdapAttributeValueList& values)
    : m_isNull(false)
    , m_name(name)
    , m_values(values)
{ }

bool LdapAttribute::operator==(const LdapAttribute& other) const
{
    return m_isNull == other.m_isNull && m_name == other.m_name && m_values == other.m_values;
}
