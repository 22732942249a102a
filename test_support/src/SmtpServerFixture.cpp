/*
 * Runs a Python script as a child process that plays the mail server, and learns what it did from
 * its standard output. start() makes the certificates, launches the script and waits until
 * events() has read a "PORT " line. events() alone takes in the server's output, so mailFiles()
 * goes through it as well. parseMail() runs the same script as a separate, short process.
 */
#include "test_support/src/SmtpServerFixture.h"

#include "test_support/src/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

namespace test_support {

namespace {
const QString python = QStringLiteral("/usr/bin/python3");
const QString script = QStringLiteral(ORLIMO_TEST_FIXTURES_DIR "/smtp_fixture.py");
} // namespace

QString SmtpServerFixture::certificateDirectory()
{
    static QTemporaryDir dir;
    // The static initialiser runs on the first call only. Sockets that already exist keep their
    // old configuration, so this has to run before a client socket is made.
    static const bool made = [] {
        if (QProcess::execute(python, { script, QStringLiteral("certs"), dir.path() }) != 0) {
            return false;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(QSslCertificate::fromPath(dir.filePath("ca.pem")));
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }();
    if (!made) {
        qFatal("Cannot make the test certificates");
    }
    return dir.path();
}

SmtpServerFixture::~SmtpServerFixture()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits up to 5 s for the killed child to end before the members are destroyed.
        m_process.waitForFinished(5000);
    }
}

bool SmtpServerFixture::start(
    const QString& mode, const QString& cert, const QString& refusedRecipient)
{
    const QString dir = certificateDirectory();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python, { script, QStringLiteral("serve"), dir, mode, cert, refusedRecipient });
    const bool listening = test_support::waitUntil(
        [this] {
            // Called for its side effect: it sets m_port. A process that has ended also stops the
            // wait, so a failed launch need not last 15 s; the port check below tells the two
            // apart.
            events();
            return m_port != 0 || m_process.state() == QProcess::NotRunning;
        },
        15000);
    return listening && m_port != 0;
}

QStringList SmtpServerFixture::events()
{
    m_output += m_process.readAllStandardOutput();
    qsizetype end;
    // Takes complete lines only; an unfinished one stays in m_output for the next call.
    while ((end = m_output.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_output.left(end));
        m_output.remove(0, end + 1);
        if (line.startsWith(QLatin1String("PORT "))) {
            // "PORT 2525" gives 2525. Text that is no number gives 0, which start() takes as no
            // port yet.
            m_port = quint16(line.mid(5).toUInt());
        } else {
            m_events << line;
        }
    }
    return m_events;
}

QStringList SmtpServerFixture::mailFiles()
{
    QStringList files;
    // events() returns the whole list, so each call yields all mails since the start, not just new
    // ones.
    for (const QString& event : events()) {
        if (event.startsWith(QLatin1String("MAIL "))) {
            files << event.mid(5);
        }
    }
    return files;
}

QJsonObject SmtpServerFixture::parseMail(const QString& path)
{
    QProcess process;
    process.start(python, { script, QStringLiteral("parse"), path });
    process.waitForFinished(15000);
    // Output that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QJsonObject SmtpServerFixture::envelopeOf(const QString& path)
{
    QFile file(path + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QJsonObject();
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace test_support
