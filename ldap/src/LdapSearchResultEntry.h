#pragma once

#include "ldap/src/LdapAttribute.h"

#include <QList>
#include <QString>

/// One entry found by a search: its DN and its attributes in the order the server sent them.
class LdapSearchResultEntry
{
public:
    LdapSearchResultEntry() = default;
    LdapSearchResultEntry(const QString& dn, const QList<LdapAttribute>& attributes);

    bool isNull() const { return m_isNull; }
    QString dn() const { return m_dn; }
    const QList<LdapAttribute>& attributes() const { return m_attributes; }

    bool operator==(const LdapSearchResultEntry& other) const;
    bool operator!=(const LdapSearchResultEntry& other) const { return !(*this == other); }

private:
    bool m_isNull = true;
    QString m_dn;
    QList<LdapAttribute> m_attributes;
};
