#pragma once

#include "ldap/src/LdapResultCode.h"

#include <QString>

class Asn1ArgList;

/// The LDAPResult of a response: result code, matched DN and diagnostic message. The referral
/// that may follow them is not held.
///
/// A value type. A default-constructed result, and contents that did not decode, are null, with
/// code Other and empty texts.
class LdapResult
{
public:
    LdapResult() = default;
    LdapResult(
        const LdapResultCode& code, const QString& matchedDn, const QString& diagnosticMessage);

    bool isNull() const { return m_isNull; }
    const LdapResultCode& code() const { return m_code; }
    const QString& dn() const { return m_dn; }
    const QString& diagnosticMessage() const { return m_diagnosticMessage; }
    /// True only for a result that is not null and carries the code Success: the one outcome
    /// after which an operation, a search included, is known to be complete.
    bool isSuccess() const { return !m_isNull && m_code == LdapResultCode::Success; }

    /// "m_code=" display name ", m_dn=" matched DN ", m_diagnosticMessage=" message.
    QString toString() const;

    /// Reads the components from a response's protocolOp contents: element 0 ENUMERATED result
    /// code, elements 1 and 2 OCTET STRING matched DN and diagnostic message (UTF-8); later
    /// elements are not read. A missing or mistyped component, or an unassigned code, logs
    /// critical "Wrong args." and gives a null result.
    static LdapResult fromAsn1Args(const Asn1ArgList& contents);

    friend bool operator==(const LdapResult& a, const LdapResult& b)
    {
        return a.m_isNull == b.m_isNull && a.m_code == b.m_code && a.m_dn == b.m_dn
            && a.m_diagnosticMessage == b.m_diagnosticMessage;
    }
    friend bool operator!=(const LdapResult& a, const LdapResult& b) { return !(a == b); }

private:
    bool m_isNull = true;
    LdapResultCode m_code;
    QString m_dn;
    QString m_diagnosticMessage;
};
