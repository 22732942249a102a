#pragma once

#include <QByteArray>
#include <QString>

/// The certificate and private key that the server generated for itself, kept so that later
/// starts reuse them. The null record means none was generated yet.
class SelfSignedSslCertificateOptions
{
public:
    /// The null record.
    SelfSignedSslCertificateOptions();
    SelfSignedSslCertificateOptions(
        const QByteArray& caCertificateInPem, const QByteArray& privateKeyInPem);

    bool isNull() const { return m_isNull; }
    const QByteArray& caCertificateInPem() const { return m_caCertificateInPem; }
    const QByteArray& privateKeyInPem() const { return m_privateKeyInPem; }

    /// The null record gives an empty byte string.
    QByteArray toByteArray() const;
    /// An empty input gives the null record silently; unreadable bytes log a critical message
    /// and give the null record.
    static SelfSignedSslCertificateOptions fromByteArray(const QByteArray& bytes);

    /// The certificate and the key show as their byte counts only.
    QString toString() const;

private:
    bool m_isNull;
    QByteArray m_caCertificateInPem;
    QByteArray m_privateKeyInPem;
};
