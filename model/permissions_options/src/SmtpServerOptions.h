#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// Outgoing mail settings: the SMTP server, the account used to log in there and the sender
/// written into every mail. The default holds no server, account or password.
class SmtpServerOptions
{
public:
    /// The null record.
    SmtpServerOptions();
    SmtpServerOptions(const QString& smtpServerHost, quint16 smtpServerPort,
        const QString& userName, const QString& password, const QString& senderEmail,
        const QString& senderDisplayName, bool useSmtpsProtocol,
        bool isUnencryptedSmtpConnectionAllowed);

    bool isNull() const { return m_isNull; }
    const QString& smtpServerHost() const { return m_smtpServerHost; }
    quint16 smtpServerPort() const { return m_smtpServerPort; }
    const QString& userName() const { return m_userName; }
    const QString& password() const { return m_password; }
    const QString& senderEmail() const { return m_senderEmail; }
    const QString& senderDisplayName() const { return m_senderDisplayName; }
    bool useSmtpsProtocol() const { return m_useSmtpsProtocol; }
    bool isUnencryptedSmtpConnectionAllowed() const { return m_isUnencryptedSmtpConnectionAllowed; }

    /// Not null, port 587, every text empty; built once, shared.
    static const SmtpServerOptions& defaultValue();

    /// Eight elements, written for the null record as well.
    QByteArray toByteArray() const;
    /// Unreadable bytes (an empty input included) log a critical message and give the null
    /// record.
    static SmtpServerOptions fromByteArray(const QByteArray& bytes);

    bool operator==(const SmtpServerOptions& other) const;
    bool operator!=(const SmtpServerOptions& other) const { return !(*this == other); }

    /// True when host, port, user name, password and sender address pass their validators.
    bool isValidForEmailing() const;

    /// The password shows as its length only.
    QString toString() const;

private:
    bool m_isNull;
    QString m_smtpServerHost;
    quint16 m_smtpServerPort;
    QString m_userName;
    QString m_password;
    QString m_senderEmail;
    QString m_senderDisplayName;
    bool m_useSmtpsProtocol;
    bool m_isUnencryptedSmtpConnectionAllowed;
};
