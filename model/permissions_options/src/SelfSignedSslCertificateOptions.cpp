/*
 * Converts the certificate and key to bytes and back, with empty bytes standing for the null
 * record. Writer and reader must keep the same order, certificate first. Damaged input gives a
 * null record, never a half-filled one.
 */
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

SelfSignedSslCertificateOptions::SelfSignedSslCertificateOptions()
    : m_isNull(true)
{ }

// The record is non-null even when both arguments are empty; isNull() tells which constructor was
// used, not whether there is content.
SelfSignedSslCertificateOptions::SelfSignedSslCertificateOptions(
    const QByteArray& caCertificateInPem, const QByteArray& privateKeyInPem)
    : m_isNull(false)
    , m_caCertificateInPem(caCertificateInPem)
    , m_privateKeyInPem(privateKeyInPem)
{ }

QByteArray SelfSignedSslCertificateOptions::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    ArgList args;
    args.appendByteArray(m_caCertificateInPem);
    args.appendByteArray(m_privateKeyInPem);
    return args.data();
}

SelfSignedSslCertificateOptions SelfSignedSslCertificateOptions::fromByteArray(
    const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return SelfSignedSslCertificateOptions();
    ArgReader reader(bytes);
    const QByteArray caCertificateInPem = reader.nextByteArray();
    const QByteArray privateKeyInPem = reader.nextByteArray();
    // One check after both reads is enough, since neither value is used before it. Input that ends
    // after the certificate must not yield a record without its key.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return SelfSignedSslCertificateOptions();
    }
    return SelfSignedSslCertificateOptions(caCertificateInPem, privateKeyInPem);
}

QString SelfSignedSslCertificateOptions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_caCertificateInPem.size()"),
        QString::number(m_caCertificateInPem.size()));
    helper.append(
        QStringLiteral("m_privateKeyInPem.size()"), QString::number(m_privateKeyInPem.size()));
    return helper.toString();
}
