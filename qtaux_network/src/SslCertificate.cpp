/*
 * Holds the pair with an explicit null flag and turns it into bytes and back. toByteArray() writes
 * the two PEM texts through ArgList, and fromByteArray() reads them in the same order, giving up
 * at the first step that fails.
 */
#include "qtaux_network/src/SslCertificate.h"

#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QList>

SslCertificate::SslCertificate()
    : m_isNull(true)
    , m_certificate(QByteArray())
{ }

SslCertificate::SslCertificate(const QSslCertificate& certificate, const QSslKey& privateKey)
    : m_isNull(false)
    , m_certificate(certificate)
    , m_privateKey(privateKey)
{ }

// The flag counts too: a pair built from two null values differs from the default one.
bool SslCertificate::operator==(const SslCertificate& other) const
{
    return m_isNull == other.m_isNull && m_certificate == other.m_certificate
        && m_privateKey == other.m_privateKey;
}

QByteArray SslCertificate::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    ArgList args;
    args.appendByteArray(m_certificate.toPem());
    args.appendByteArray(m_privateKey.toPem());
    return args.data();
}

SslCertificate SslCertificate::fromByteArray(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return SslCertificate();
    ArgReader reader(bytes);
    const QByteArray certificatePem = reader.nextByteArray();
    const QByteArray privateKeyPem = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return SslCertificate();
    }
    // Gives every certificate found in the text; only the first is kept below.
    const QList<QSslCertificate> certificates
        = QSslCertificate::fromData(certificatePem, QSsl::Pem);
    if (certificates.isEmpty()) {
        qCritical() << "QSslCertificate::fromData failed";
        return SslCertificate();
    }
    // Another algorithm's key gives a null key here, as does the empty text of a null key.
    const QSslKey key(privateKeyPem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    if (key.isNull()) {
        qCritical() << "Cannot create QSslKey from QByteArray";
        return SslCertificate();
    }
    return SslCertificate(certificates.first(), key);
}
