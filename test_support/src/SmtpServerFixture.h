#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace test_support {

/// The real SMTP peer (Debian's aiosmtpd) run by smtp_fixture.py on 127.0.0.1, owned by the
/// test and stopped through its own process handle.
class SmtpServerFixture
{
public:
    /// Makes the test CA and the server certificates once per test run and makes the CA
    /// trusted by every TLS socket of this process. Returns the certificate directory.
    static QString certificateDirectory();

    SmtpServerFixture() = default;
    ~SmtpServerFixture();

    /// mode: starttls, smtps, login or plain; cert: good or wrong.
    bool start(const QString& mode, const QString& cert = QStringLiteral("good"),
        const QString& refusedRecipient = QString());
    quint16 port() const { return m_port; }
    /// Every "AUTH ..." and "MAIL ..." line the server printed so far.
    QStringList events();
    QStringList mailFiles();
    /// The mail as Python's email parser reads it.
    static QJsonObject parseMail(const QString& path);
    /// The envelope the server recorded for the mail: "from" and "to".
    static QJsonObject envelopeOf(const QString& path);

private:
    QProcess m_process;
    QByteArray m_output;
    QStringList m_events;
    quint16 m_port = 0;
};

} // namespace test_support
