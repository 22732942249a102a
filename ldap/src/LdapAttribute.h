#pragma once

#include "ldap/src/LdapAttributeValueList.h"

#include <QString>

/// One attribute of an entry: its description, compared exactly (case included), and its values.
/// The default-constructed attribute is null; it is also what a lookup that finds nothing gives.
class LdapAttribute
{
public:
    LdapAttribute() = default;
    LdapAttribute(const QString& name, const LdapAttributeValueList& values);

    bool isNull() const { return m_isNull; }
    QString name() const { return m_name; }
    const LdapAttributeValueList& values() const { return m_values; }

    bool operator==(const LdapAttribute& other) const;
    bool operator!=(const LdapAttribute& other) const { return !(*this == other); }

private:
    bool m_isNull = true;
    QString m_name;
    LdapAttributeValueList m_values;
};
