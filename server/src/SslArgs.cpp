/*
 * Carries the certificate arguments with a separate flag for "none given", and prints them for the
 * log.
 */
#include "server/src/SslArgs.h"

#include "foundation/prime/src/ToStringHelper.h"

SslArgs::SslArgs()
    : m_isNull(true)
{ }

// Never null, even with empty strings: an empty path counts as given, and the user of the object
// has to check for it.
SslArgs::SslArgs(const QString& sslCertificatePath, const QString& sslPrivateKeyPath,
    const QString& sslPrivateKeyPassword)
    : m_isNull(false)
    , m_sslCertificatePath(sslCertificatePath)
    , m_sslPrivateKeyPath(sslPrivateKeyPath)
    , m_sslPrivateKeyPassword(sslPrivateKeyPassword)
{ }

QString SslArgs::toString() const
{
    ToStringHelper helper(QStringLiteral("SslArgs"), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_sslCertificatePath"), m_sslCertificatePath);
    helper.append(QStringLiteral("m_sslPrivateKeyPath"), m_sslPrivateKeyPath);
    // Six characters show as 6.
    helper.append(QStringLiteral("m_sslPrivateKeyPassword.size()"),
        static_cast<qint64>(m_sslPrivateKeyPassword.size()));
    return helper.toString();
}
