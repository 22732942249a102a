/*
 * Turns SMTP connection settings into "Key=Value" lines and back. toIniFormat() writes each field
 * under a fixed key and fromIniFormat() looks for the same keys, so a key renamed in one must be
 * renamed in the other. A null config and empty text stand for each other in both directions.
 */
#include "email_kit/src/SmtpClientConfig.h"

#include <QStringList>

SmtpClientConfig::SmtpClientConfig(Protocol protocol, const QString& smtpServerHost,
    quint16 smtpServerPort, const QString& userName, const QString& password,
    bool isUnencryptedSmtpAllowed)
    : m_isNull(false)
    , m_protocol(protocol)
    , m_smtpServerHost(smtpServerHost)
    , m_smtpServerPort(smtpServerPort)
    , m_userName(userName)
    , m_password(password)
    , m_isUnencryptedSmtpAllowed(isUnencryptedSmtpAllowed)
{ }

// Picks SMTP with the unencrypted flag off, the same protocol and flag a default-built config
// starts with.
SmtpClientConfig::SmtpClientConfig(const QString& smtpServerHost, quint16 smtpServerPort,
    const QString& userName, const QString& password)
    : SmtpClientConfig(SMTP, smtpServerHost, smtpServerPort, userName, password, false)
{ }

QString SmtpClientConfig::toIniFormat() const
{
    if (m_isNull) {
        return QString();
    }
    QStringList lines;
    lines << QStringLiteral("SmtpServerHost=") + m_smtpServerHost
          << QStringLiteral("SmtpServerPort=") + QString::number(m_smtpServerPort)
          << QStringLiteral("UserName=") + m_userName << QStringLiteral("Password=") + m_password
          << QStringLiteral("Protocol=")
            + (m_protocol == SMTPS ? QStringLiteral("SMTPS") : QStringLiteral("SMTP"))
          << QStringLiteral("IsUnencryptedSmtpAllowed=")
            + (m_isUnencryptedSmtpAllowed ? QStringLiteral("true") : QStringLiteral("false"));
    return lines.join(QLatin1Char('\n'));
}

SmtpClientConfig SmtpClientConfig::fromIniFormat(const QString& text)
{
    SmtpClientConfig config;
    if (text.isEmpty()) {
        return config;
    }
    // Set before parsing, so text that is not empty gives a non-null config even when no line is
    // recognised; fields without a line keep their defaults.
    config.m_isNull = false;
    const QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Splits at the first '=' only: "Password=a=b" gives the value "a=b". A key that comes
        // twice takes its last value.
        const qsizetype separator = part.indexOf(QLatin1Char('='));
        if (separator < 0) {
            continue;
        }
        const QString key = part.left(separator).trimmed();
        const QString value = part.mid(separator + 1).trimmed();
        if (key == QLatin1String("SmtpServerHost")) {
            config.m_smtpServerHost = value;
        } else if (key == QLatin1String("SmtpServerPort")) {
            bool ok = false;
            const uint port = value.toUInt(&ok, 10);
            // Read as a wider uint first so that the range can be tested: "587" gives 587, while
            // "70000", "-1" and "abc" give 0.
            config.m_smtpServerPort = ok && port <= 65535 ? quint16(port) : quint16(0);
        } else if (key == QLatin1String("UserName")) {
            config.m_userName = value;
        } else if (key == QLatin1String("Password")) {
            config.m_password = value;
        } else if (key == QLatin1String("Protocol")) {
            config.m_protocol
                = value.compare(QLatin1String("SMTPS"), Qt::CaseInsensitive) == 0 ? SMTPS : SMTP;
        } else if (key == QLatin1String("IsUnencryptedSmtpAllowed")) {
            config.m_isUnencryptedSmtpAllowed
                = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
    }
    return config;
}
