#pragma once

#include <QtGlobal>

/// The base of search filters; held through a QSharedPointer so configurations copy freely.
/// The type is the protocol's Filter choice number, which is also its context-specific tag.
class LdapSearchFilter
{
public:
    enum Type : qint32 {
        EqualityMatch = 3,
        Present = 7,
    };

    explicit LdapSearchFilter(const Type& type)
        : m_type(type)
    { }
    virtual ~LdapSearchFilter() = default;

    Type type() const { return m_type; }

private:
    Type m_type;
};
