#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

/// A TLS certificate with its private key; the default value is the null pair.
class SslCertificate
{
public:
    SslCertificate();
    /// Not null, whatever the two values hold.
    SslCertificate(const QSslCertificate& certificate, const QSslKey& privateKey);

    bool isNull() const { return m_isNull; }
    const QSslCertificate& certificate() const { return m_certificate; }
    const QSslKey& privateKey() const { return m_privateKey; }

    bool operator==(const SslCertificate& other) const;
    bool operator!=(const SslCertificate& other) const { return !(*this == other); }

    /// Two ByteArray elements: the certificate and the key, both PEM, the key without a pass
    /// phrase. The null pair gives an empty array.
    QByteArray toByteArray() const;
    /// The key is read as RSA. Bytes that do not read back give the null pair and one critical
    /// log line; empty bytes give the null pair silently.
    static SslCertificate fromByteArray(const QByteArray& bytes);

private:
    bool m_isNull;
    QSslCertificate m_certificate;
    QSslKey m_privateKey;
};
