#pragma once

#include "ldap/src/LdapAttribute.h"

/// One change of a modify operation: the operation as its protocol number and the attribute
/// it applies to.
class LdapModifyOption
{
public:
    enum Operation : qint32 {
        Add = 0,
        Delete = 1,
        Replace = 2,
    };

    LdapModifyOption() = default;
    LdapModifyOption(Operation operation, const LdapAttribute& attribute)
        : m_operation(operation)
        , m_attribute(attribute)
    { }

    Operation operation() const { return m_operation; }
    const LdapAttribute& attribute() const { return m_attribute; }

private:
    Operation m_operation = Replace;
    LdapAttribute m_attribute;
};
