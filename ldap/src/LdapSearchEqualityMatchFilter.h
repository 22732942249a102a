/*
 * Carries the attribute name and value of an equality test. The constructor fixes the base's type
 * to EqualityMatch, so code holding only a base pointer can tell which subclass it has.
 */
#pragma once

#include "ldap/src/LdapAttributeValue.h"
#include "ldap/src/LdapSearchFilter.h"

#include <QString>

/// Entries whose attribute has the value.
class LdapSearchEqualityMatchFilter : public LdapSearchFilter
{
public:
    LdapSearchEqualityMatchFilter(const QString& attributeName, const LdapAttributeValue& value)
        : LdapSearchFilter(EqualityMatch)
        , m_attributeName(attributeName)
        , m_value(value)
    { }

    QString attributeName() const { return m_attributeName; }
    const LdapAttributeValue& value() const { return m_value; }

private:
    QString m_attributeName;
    LdapAttributeValue m_value;
};
