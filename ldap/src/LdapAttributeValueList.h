#pragma once

#include "ldap/src/LdapAttributeValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// The values of one attribute, in the order the server sent or the caller gave them.
class LdapAttributeValueList : public QList<LdapAttributeValue>
{
public:
    LdapAttributeValueList() = default;
    LdapAttributeValueList(const QList<LdapAttributeValue>& values);

    static LdapAttributeValueList createFrom(const QList<QByteArray>& values);
    /// Each text stored as UTF-8.
    static LdapAttributeValueList createFrom(const QList<QString>& values);

    QList<QByteArray> toByteArrayList() const;
    /// Each value read as UTF-8.
    QStringList toStringList() const;
};
