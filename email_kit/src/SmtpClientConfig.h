/*
 * Holds the connection settings as a value read through getters; the fields are filled by the
 * constructors, or by fromIniFormat() through its private access.
 */
#pragma once

#include <QString>
#include <QtGlobal>

/// Where and how the SMTP client connects, with an INI text form.
class SmtpClientConfig
{
public:
    // The INI text stores these by name, not by number.
    enum Protocol {
        SMTP = 0,
        SMTPS = 1,
    };

    SmtpClientConfig() = default;
    SmtpClientConfig(Protocol protocol, const QString& smtpServerHost, quint16 smtpServerPort,
        const QString& userName, const QString& password, bool isUnencryptedSmtpAllowed);
    SmtpClientConfig(const QString& smtpServerHost, quint16 smtpServerPort, const QString& userName,
        const QString& password);

    bool isNull() const { return m_isNull; }
    Protocol protocol() const { return m_protocol; }
    QString smtpServerHost() const { return m_smtpServerHost; }
    quint16 smtpServerPort() const { return m_smtpServerPort; }
    QString userName() const { return m_userName; }
    QString password() const { return m_password; }
    bool isUnencryptedSmtpAllowed() const { return m_isUnencryptedSmtpAllowed; }

    QString toIniFormat() const;
    static SmtpClientConfig fromIniFormat(const QString& text);

private:
    // Cleared by both constructors that take arguments, whatever these hold, so a non-null config
    // may still have an empty host or port 0.
    bool m_isNull = true;
    Protocol m_protocol = SMTP;
    QString m_smtpServerHost;
    // Also 0 when the INI text held a port that is no number from 0 to 65535.
    quint16 m_smtpServerPort = 0;
    QString m_userName;
    QString m_password;
    bool m_isUnencryptedSmtpAllowed = false;
};
