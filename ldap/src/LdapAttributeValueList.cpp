/*
 * Converts whole value lists to and from plain byte arrays and strings. Order, duplicates and
 * empty values are kept, and LdapAttributeValue does the work for each element.
 */
#include "ldap/src/LdapAttributeValueList.h"

LdapAttributeValueList::LdapAttributeValueList(const QList<LdapAttributeValue>& values)
    : QList<LdapAttributeValue>(values)
{ }

LdapAttributeValueList LdapAttributeValueList::createFrom(const QList<QByteArray>& values)
{
    LdapAttributeValueList list;
    list.reserve(values.size());
    for (const QByteArray& value : values) {
        // The element type picks the constructor: byte arrays are stored as they are, strings in
        // the other overload are encoded.
        list.append(LdapAttributeValue(value));
    }
    return list;
}

LdapAttributeValueList LdapAttributeValueList::createFrom(const QList<QString>& values)
{
    LdapAttributeValueList list;
    list.reserve(values.size());
    for (const QString& value : values) {
        list.append(LdapAttributeValue(value));
    }
    return list;
}

QList<QByteArray> LdapAttributeValueList::toByteArrayList() const
{
    QList<QByteArray> list;
    list.reserve(size());
    for (const LdapAttributeValue& value : *this) {
        list.append(value.toByteArray());
    }
    return list;
}

QStringList LdapAttributeValueList::toStringList() const
{
    QStringList list;
    list.reserve(size());
    for (const LdapAttributeValue& value : *this) {
        // Lossy for binary values: a lone FF byte becomes U+FFFD, so those need toByteArrayList().
        list.append(value.toString());
    }
    return list;
}
