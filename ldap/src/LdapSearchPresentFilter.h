/*
 * Carries just an attribute name, with the base's type fixed to Present so that it can be
 * recognised through a base pointer.
 */
#pragma once

#include "ldap/src/LdapSearchFilter.h"

#include <QString>

/// Entries that have the attribute.
class LdapSearchPresentFilter : public LdapSearchFilter
{
public:
    explicit LdapSearchPresentFilter(const QString& attributeName)
        : LdapSearchFilter(Present)
        , m_attributeName(attributeName)
    { }

    QString attributeName() const { return m_attributeName; }

private:
    QString m_attributeName;
};
