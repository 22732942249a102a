/*
 * Converts between ASN.1 argument lists and the LDAP value classes, for requests being written and
 * responses being read. Reading is all or nothing: one malformed attribute or value makes the
 * whole search entry null.
 */
#include "ldap/src/impl/LDAPUtils.h"

namespace ldap_impl {

LdapResult LDAPUtils::asn1ArgsToLDAPResult(const Asn1ArgList& contents)
{
    return LdapResult::fromAsn1Args(contents);
}

// Gives two elements, the name and a SET of the values. An attribute with two values yields a SET
// of two octet strings; one without values still yields an empty SET.
Asn1ArgList LDAPUtils::asn1ArgsFromLDAPAttribute(const LdapAttribute& attribute)
{
    Asn1ArgList values;
    for (const LdapAttributeValue& value : attribute.values()) {
        values.appendOctetString(value.toByteArray());
    }
    Asn1ArgList list;
    list.appendOctetString(attribute.name());
    list.appendSet(values);
    return list;
}

LdapSearchResultEntry LDAPUtils::createSearchEntry(const Asn1ArgList& contents)
{
    QString objectName;
    Asn1ArgList attributeList;
    if (!contents.getOctetString(0, &objectName) || !contents.getSequence(1, &attributeList)) {
        return LdapSearchResultEntry();
    }
    QList<LdapAttribute> attributes;
    attributes.reserve(attributeList.size());
    for (qint64 i = 0; i < attributeList.size(); ++i) {
        Asn1ArgList attributeContents;
        if (!attributeList.getSequence(i, &attributeContents)) {
            return LdapSearchResultEntry();
        }
        const LdapAttribute attribute = createAttribute(attributeContents);
        // A null attribute is how createAttribute() reports failure, so it must not reach the
        // list.
        if (attribute.isNull()) {
            return LdapSearchResultEntry();
        }
        attributes.append(attribute);
    }
    return LdapSearchResultEntry(objectName, attributes);
}

LdapAttribute LDAPUtils::createAttribute(const Asn1ArgList& contents)
{
    QString description;
    Asn1ArgList valueSet;
    if (!contents.getOctetString(0, &description) || !contents.getSet(1, &valueSet)) {
        return LdapAttribute();
    }
    LdapAttributeValueList values;
    values.reserve(valueSet.size());
    for (qint64 i = 0; i < valueSet.size(); ++i) {
        // Read as raw octets, not as a QString, because attribute values may be binary and a text
        // conversion could alter them.
        QByteArray value;
        if (!valueSet.getOctetString(i, &value)) {
            return LdapAttribute();
        }
        values.append(LdapAttributeValue(value));
    }
    return LdapAttribute(description, values);
}

} // namespace ldap_impl
