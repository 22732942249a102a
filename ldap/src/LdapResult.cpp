/*
 * Builds a result from a response's decoded elements and formats it as text. fromAsn1Args() reads
 * into locals and constructs the result only once every read has succeeded, so a partly decoded
 * response is never returned.
 */
#include "ldap/src/LdapResult.h"

#include "ldap/src/Asn1ArgList.h"

#include <QDebug>

LdapResult::LdapResult(
    const LdapResultCode& code, const QString& matchedDn, const QString& diagnosticMessage)
    : m_isNull(false)
    , m_code(code)
    , m_dn(matchedDn)
    , m_diagnosticMessage(diagnosticMessage)
{ }

QString LdapResult::toString() const
{
    return QStringLiteral("m_code=") + m_code.displayName() + QStringLiteral(", m_dn=") + m_dn
        + QStringLiteral(", m_diagnosticMessage=") + m_diagnosticMessage;
}

LdapResult LdapResult::fromAsn1Args(const Asn1ArgList& contents)
{
    int number = 0;
    QString matchedDn;
    QString diagnosticMessage;
    LdapResultCode code;
    // Stops at the first failure. The code is looked up last, so an unassigned one logs twice: in
    // LdapResultCode::fromInt() and here.
    if (!contents.getEnumerated(0, &number) || !contents.getOctetString(1, &matchedDn)
        || !contents.getOctetString(2, &diagnosticMessage)
        || !LdapResultCode::fromInt(number, &code)) {
        qCritical() << "Wrong args.";
        return LdapResult();
    }
    return LdapResult(code, matchedDn, diagnosticMessage);
}
