/*
 * Builds the protocolOp contents of the requests a client sends. Each toAsn1Args() appends its
 * elements in the order LDAP fixes, since a receiver reads them largely by position; the base
 * class then writes the envelope around them. Unbind and delete replace the identifier with a
 * primitive one, and delete also replaces toByteArray(). Of the static decoders, only the bind
 * request's reads its arguments; the others give a null message.
 */
#include "ldap/src/impl/LDAPMessageRequests.h"

#include "ldap/src/LdapSearchEqualityMatchFilter.h"
#include "ldap/src/LdapSearchPresentFilter.h"
#include "ldap/src/impl/LDAPUtils.h"

#include <QtDebug>

namespace ldap_impl {

namespace {
constexpr int protocolVersion = 3;
// Context tag numbers from two unrelated places, the password alternative of a bind and the new
// superior of a modify DN. They are equal by coincidence, so they stay separate constants.
constexpr int simpleAuthentication = 0;
constexpr int newSuperiorChoice = 0;
} // namespace

LDAPMessageBindRequest::LDAPMessageBindRequest(
    int messageId, const QString& name, const QString& password)
    : LDAPMessage(BindRequest, messageId)
    , m_name(name)
    , m_password(password)
{ }

Asn1ArgList LDAPMessageBindRequest::toAsn1Args() const
{
    Asn1ArgList list;
    list.appendInteger(protocolVersion);
    list.appendOctetString(m_name);
    list.appendSimpleChoice(simpleAuthentication, m_password);
    return list;
}

LDAPMessageBindRequest LDAPMessageBindRequest::fromAsn1Args(
    int messageId, const Asn1ArgList& contents)
{
    int version = 0;
    QString name;
    QString password;
    // The indexes mirror the append order of toAsn1Args(): 0 version, 1 name, 2 password. The
    // first component that fails ends the chain, and whatever was already read is dropped in
    // favour of a null message.
    if (!contents.getInteger(0, &version) || !contents.getOctetString(1, &name)
        || !contents.getSimpleChoice(2, simpleAuthentication, &password)) {
        qCritical() << "Wrong args.";
        return LDAPMessageBindRequest();
    }
    return LDAPMessageBindRequest(messageId, name, password);
}

LDAPMessageUnbindRequest::LDAPMessageUnbindRequest(int messageId)
    : LDAPMessage(UnbindRequest, messageId)
{ }

Asn1Tag LDAPMessageUnbindRequest::toAsn1Tag() const
{
    return Asn1Tag(Asn1Tag::Application, Asn1Tag::Primitive, UnbindRequest);
}

Asn1ArgList LDAPMessageUnbindRequest::toAsn1Args() const { return Asn1ArgList(); }

LDAPMessageUnbindRequest LDAPMessageUnbindRequest::fromAsn1Args(int, const Asn1ArgList&)
{
    return LDAPMessageUnbindRequest();
}

LDAPMessageSearchRequest::LDAPMessageSearchRequest(int messageId, const LdapSearchConfig& config)
    : LDAPMessage(SearchRequest, messageId)
    , m_config(config)
{ }

Asn1ArgList LDAPMessageSearchRequest::toAsn1Args() const
{
    Asn1ArgList list;
    const QSharedPointer<LdapSearchFilter> filter = m_config.filter();
    // Tested before the first append, so a configuration without a filter gives an empty list
    // instead of one that breaks off after typesOnly.
    if (!filter) {
        return list;
    }
    list.appendOctetString(m_config.baseDn());
    list.appendEnumerated(m_config.scope());
    list.appendEnumerated(m_config.derefAliases());
    list.appendInteger(m_config.sizeLimit());
    list.appendInteger(m_config.timeLimit());
    list.appendBool(m_config.typesOnly());
    // The filter is the seventh element. Its type both picks the class to cast to and is written
    // as the tag number of the choice, so the enum values must keep to the protocol's numbering.
    // An equality match nests two elements; a presence test holds just the attribute name.
    switch (filter->type()) {
    case LdapSearchFilter::EqualityMatch: {
        const auto* equality = static_cast<const LdapSearchEqualityMatchFilter*>(filter.data());
        Asn1ArgList assertion;
        assertion.appendOctetString(equality->attributeName());
        assertion.appendOctetString(equality->value().toByteArray());
        list.appendSequenceChoice(LdapSearchFilter::EqualityMatch, assertion);
        break;
    }
    case LdapSearchFilter::Present: {
        const auto* present = static_cast<const LdapSearchPresentFilter*>(filter.data());
        list.appendSimpleChoice(LdapSearchFilter::Present, present->attributeName());
        break;
    }
    }
    // Appended even when no attribute is named: the protocol expects the element, and an empty
    // list asks for all user attributes.
    Asn1ArgList attributes;
    for (const QString& attribute : m_config.attributes()) {
        attributes.appendOctetString(attribute);
    }
    list.appendSequence(attributes);
    return list;
}

LDAPMessageSearchRequest LDAPMessageSearchRequest::fromAsn1Args(int, const Asn1ArgList&)
{
    return LDAPMessageSearchRequest();
}

LDAPMessageModifyRequest::LDAPMessageModifyRequest(
    int messageId, const QString& object, const QList<LdapModifyOption>& changes)
    : LDAPMessage(ModifyRequest, messageId)
    , m_object(object)
    , m_changes(changes)
{ }

// Builds from the inside out: a change is an operation code and a sequence of attribute name and
// value set. Two options give the object and one sequence of two changes, in the order of
// m_changes, which is the order a server applies them in.
Asn1ArgList LDAPMessageModifyRequest::toAsn1Args() const
{
    Asn1ArgList changes;
    for (const LdapModifyOption& option : m_changes) {
        Asn1ArgList change;
        change.appendEnumerated(option.operation());
        change.appendSequence(LDAPUtils::asn1ArgsFromLDAPAttribute(option.attribute()));
        changes.appendSequence(change);
    }
    Asn1ArgList list;
    list.appendOctetString(m_object);
    list.appendSequence(changes);
    return list;
}

LDAPMessageModifyRequest LDAPMessageModifyRequest::fromAsn1Args(int, const Asn1ArgList&)
{
    return LDAPMessageModifyRequest();
}

LDAPMessageAddRequest::LDAPMessageAddRequest(
    int messageId, const QString& entry, const QList<LdapAttribute>& attributes)
    : LDAPMessage(AddRequest, messageId)
    , m_entry(entry)
    , m_attributes(attributes)
{ }

Asn1ArgList LDAPMessageAddRequest::toAsn1Args() const
{
    Asn1ArgList attributes;
    for (const LdapAttribute& attribute : m_attributes) {
        attributes.appendSequence(LDAPUtils::asn1ArgsFromLDAPAttribute(attribute));
    }
    Asn1ArgList list;
    list.appendOctetString(m_entry);
    list.appendSequence(attributes);
    return list;
}

LDAPMessageAddRequest LDAPMessageAddRequest::fromAsn1Args(int, const Asn1ArgList&)
{
    return LDAPMessageAddRequest();
}

LDAPMessageDeleteRequest::LDAPMessageDeleteRequest(int messageId, const QString& entry)
    : LDAPMessage(DeleteRequest, messageId)
    , m_entry(entry)
{ }

// The base class's version would write the DN as a complete OCTET STRING: for the DN dc=x, the
// octets 04 04 and then the four of the DN. Taking element 0 back out of the list leaves those
// four alone. The null test is repeated because this override replaces the base class's.
QByteArray LDAPMessageDeleteRequest::toByteArray() const
{
    if (isNull()) {
        return QByteArray();
    }
    QByteArray dn;
    toAsn1Args().getOctetString(0, &dn);
    return envelopeContents(dn);
}

Asn1Tag LDAPMessageDeleteRequest::toAsn1Tag() const
{
    return Asn1Tag(Asn1Tag::Application, Asn1Tag::Primitive, DeleteRequest);
}

Asn1ArgList LDAPMessageDeleteRequest::toAsn1Args() const
{
    Asn1ArgList list;
    list.appendOctetString(m_entry);
    return list;
}

LDAPMessageDeleteRequest LDAPMessageDeleteRequest::fromAsn1Args(int, const Asn1ArgList&)
{
    return LDAPMessageDeleteRequest();
}

LDAPMessageModifyDNRequest::LDAPMessageModifyDNRequest(int messageId, const QString& entry,
    const QString& newRdn, bool deleteOldRdn, const QString& newSuperior)
    : LDAPMessage(ModifyDNRequest, messageId)
    , m_entry(entry)
    , m_newRdn(newRdn)
    , m_deleteOldRdn(deleteOldRdn)
    , m_newSuperior(newSuperior)
{ }

Asn1ArgList LDAPMessageModifyDNRequest::toAsn1Args() const
{
    Asn1ArgList list;
    list.appendOctetString(m_entry);
    list.appendOctetString(m_newRdn);
    list.appendBool(m_deleteOldRdn);
    // Optional, so the list has three or four elements. Leaving it out keeps the entry under its
    // present parent, whereas an empty DN on the wire would name the root as the new parent.
    if (!m_newSuperior.isEmpty()) {
        list.appendSimpleChoice(newSuperiorChoice, m_newSuperior);
    }
    return list;
}

LDAPMessageModifyDNRequest LDAPMessageModifyDNRequest::fromAsn1Args(int, const Asn1ArgList&)
{
    return LDAPMessageModifyDNRequest();
}

LDAPMessageCompareRequest::LDAPMessageCompareRequest(int messageId, const QString& entry,
    const QString& attributeDescription, const LdapAttributeValue& value)
    : LDAPMessage(CompareRequest, messageId)
    , m_entry(entry)
    , m_attributeDescription(attributeDescription)
    , m_value(value)
{ }

Asn1ArgList LDAPMessageCompareRequest::toAsn1Args() const
{
    // Attribute and value form one nested sequence, so the request itself has two elements, the
    // entry's DN and this assertion.
    Asn1ArgList assertion;
    assertion.appendOctetString(m_attributeDescription);
    assertion.appendOctetString(m_value.toByteArray());
    Asn1ArgList list;
    list.appendOctetString(m_entry);
    list.appendSequence(assertion);
    return list;
}

LDAPMessageCompareRequest LDAPMessageCompareRequest::fromAsn1Args(int, const Asn1ArgList&)
{
    return LDAPMessageCompareRequest();
}

} // namespace ldap_impl
