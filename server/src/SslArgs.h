#pragma once

#include <QString>

/// The certificate arguments of the command line: the PEM certificate file, the PEM private-key
/// file and the key's pass phrase, or the null value when no certificate was given.
class SslArgs
{
public:
    SslArgs();
    SslArgs(const QString& sslCertificatePath, const QString& sslPrivateKeyPath,
        const QString& sslPrivateKeyPassword);

    bool isNull() const { return m_isNull; }
    const QString& sslCertificatePath() const { return m_sslCertificatePath; }
    const QString& sslPrivateKeyPath() const { return m_sslPrivateKeyPath; }
    const QString& sslPrivateKeyPassword() const { return m_sslPrivateKeyPassword; }

    /// The log form; the pass phrase shows by its length only.
    QString toString() const;

private:
    bool m_isNull;
    QString m_sslCertificatePath;
    QString m_sslPrivateKeyPath;
    QString m_sslPrivateKeyPassword;
};
