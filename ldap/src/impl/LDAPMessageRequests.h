#pragma once

#include "ldap/src/LdapAttribute.h"
#include "ldap/src/LdapAttributeValue.h"
#include "ldap/src/LdapModifyOption.h"
#include "ldap/src/LdapSearchConfig.h"
#include "ldap/src/impl/LDAPMessage.h"

#include <QList>
#include <QString>

// The requests the client writes. They are built on the stack, framed, written and dropped;
// none has a log form, so the bind password cannot reach a log.

namespace ldap_impl {

/// Simple authentication, protocol version 3.
class LDAPMessageBindRequest : public LDAPMessage
{
public:
    LDAPMessageBindRequest() = default;
    LDAPMessageBindRequest(int messageId, const QString& name, const QString& password);

    Asn1ArgList toAsn1Args() const override;
    /// Logs critical "Wrong args." and gives a null message when a component is missing.
    static LDAPMessageBindRequest fromAsn1Args(int messageId, const Asn1ArgList& contents);

    QString name() const { return m_name; }
    QString password() const { return m_password; }

private:
    QString m_name;
    QString m_password;
};

/// A primitive protocolOp without contents.
class LDAPMessageUnbindRequest : public LDAPMessage
{
public:
    LDAPMessageUnbindRequest() = default;
    explicit LDAPMessageUnbindRequest(int messageId);

    Asn1Tag toAsn1Tag() const override;
    Asn1ArgList toAsn1Args() const override;
    static LDAPMessageUnbindRequest fromAsn1Args(int messageId, const Asn1ArgList& contents);
};

/// A configuration without a filter gives empty contents.
class LDAPMessageSearchRequest : public LDAPMessage
{
public:
    LDAPMessageSearchRequest() = default;
    LDAPMessageSearchRequest(int messageId, const LdapSearchConfig& config);

    Asn1ArgList toAsn1Args() const override;
    static LDAPMessageSearchRequest fromAsn1Args(int messageId, const Asn1ArgList& contents);

    const LdapSearchConfig& config() const { return m_config; }

private:
    LdapSearchConfig m_config;
};

class LDAPMessageModifyRequest : public LDAPMessage
{
public:
    LDAPMessageModifyRequest() = default;
    LDAPMessageModifyRequest(
        int messageId, const QString& object, const QList<LdapModifyOption>& changes);

    Asn1ArgList toAsn1Args() const override;
    static LDAPMessageModifyRequest fromAsn1Args(int messageId, const Asn1ArgList& contents);

private:
    QString m_object;
    QList<LdapModifyOption> m_changes;
};

class LDAPMessageAddRequest : public LDAPMessage
{
public:
    LDAPMessageAddRequest() = default;
    LDAPMessageAddRequest(
        int messageId, const QString& entry, const QList<LdapAttribute>& attributes);

    Asn1ArgList toAsn1Args() const override;
    static LDAPMessageAddRequest fromAsn1Args(int messageId, const Asn1ArgList& contents);

private:
    QString m_entry;
    QList<LdapAttribute> m_attributes;
};

/// A primitive protocolOp whose contents are the DN's octets themselves.
class LDAPMessageDeleteRequest : public LDAPMessage
{
public:
    LDAPMessageDeleteRequest() = default;
    LDAPMessageDeleteRequest(int messageId, const QString& entry);

    QByteArray toByteArray() const override;
    Asn1Tag toAsn1Tag() const override;
    /// One OCTET STRING of the DN; toByteArray() writes its contents only.
    Asn1ArgList toAsn1Args() const override;
    static LDAPMessageDeleteRequest fromAsn1Args(int messageId, const Asn1ArgList& contents);

private:
    QString m_entry;
};

/// An empty new superior is not sent.
class LDAPMessageModifyDNRequest : public LDAPMessage
{
public:
    LDAPMessageModifyDNRequest() = default;
    LDAPMessageModifyDNRequest(int messageId, const QString& entry, const QString& newRdn,
        bool deleteOldRdn, const QString& newSuperior);

    Asn1ArgList toAsn1Args() const override;
    static LDAPMessageModifyDNRequest fromAsn1Args(int messageId, const Asn1ArgList& contents);

private:
    QString m_entry;
    QString m_newRdn;
    bool m_deleteOldRdn = false;
    QString m_newSuperior;
};

/// The assertion value is written octet for octet.
class LDAPMessageCompareRequest : public LDAPMessage
{
public:
    LDAPMessageCompareRequest() = default;
    LDAPMessageCompareRequest(int messageId, const QString& entry,
        const QString& attributeDescription, const LdapAttributeValue& value);

    Asn1ArgList toAsn1Args() const override;
    static LDAPMessageCompareRequest fromAsn1Args(int messageId, const Asn1ArgList& contents);

private:
    QString m_entry;
    QString m_attributeDescription;
    LdapAttributeValue m_value;
};

} // namespace ldap_impl
