/*
 * Runs a Python script as a child process and talks to it in lines: commands go to its standard
 * input as JSON, while its standard output carries the port, an OK for a command and a JSON record
 * for a request. readOutput() splits that output and parseLine() sorts it into m_port,
 * m_acknowledgements and m_requests, which the waiting methods check. A start has to succeed
 * before a setter is called, since sendCommand() reports a test failure without a running process.
 */
#include "test_support/src/PushServiceFixture.h"

#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <gtest/gtest.h>

#include <utility>

namespace test_support {

namespace {

const int k_startTimeoutMs = 30000;
const int k_commandTimeoutMs = 10000;
const int k_stopTimeoutMs = 5000;

QString pythonPath() { return QStringLiteral("/usr/bin/python3"); }

QString scriptPath() { return QStringLiteral(ORLIMO_TEST_FIXTURES_DIR "/push_service.py"); }

// Each header becomes a two-element array rather than an object member, so repeated names and
// their order survive: two Set-Cookie headers give two pairs.
QJsonArray headersToJson(const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QJsonArray array;
    for (const auto& [name, value] : headers) {
        array.append(QJsonArray { QString::fromLatin1(name), QString::fromLatin1(value) });
    }
    return array;
}

} // namespace

QByteArray PushServiceFixture::Request::header(const QByteArray& lowerCaseName) const
{
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName)
            return value;
    }
    return {};
}

PushServiceFixture::~PushServiceFixture() { stop(); }

bool PushServiceFixture::start(const QString& certificatePath, const QString& keyPath)
{
    // Ends an earlier process first, which also puts m_port back to 0; the loop below takes a
    // nonzero port as the sign that the service is listening.
    stop();
    m_certificatePath = certificatePath;
    m_error.clear();
    m_pending.clear();
    m_requests.clear();
    m_acknowledgements = 0;
    m_process = new QProcess;
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(pythonPath(), { scriptPath(), certificatePath, keyPath });
    if (!m_process->waitForStarted(k_startTimeoutMs)) {
        m_error = QStringLiteral("Cannot start %1: %2").arg(pythonPath(), m_process->errorString());
        stop();
        return false;
    }
    // Blocking is fine here: nothing of the test runs yet that needs the event loop.
    QDeadlineTimer deadline(k_startTimeoutMs);
    while (m_port == 0) {
        // A failed wait may mean that the process ended or that time ran out, so buffered output
        // is read once more before giving up: a LISTENING line that arrived last still counts.
        // qMax keeps the timeout at 1 ms or more if the deadline passes after the check.
        if (m_process->state() != QProcess::Running || deadline.hasExpired()
            || !m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            if (m_port != 0)
                break;
            readOutput();
            if (m_port != 0)
                break;
            // stop() deletes the process, so its error output has to be collected first.
            m_error = QStringLiteral("The push service did not start: %1")
                          .arg(QString::fromUtf8(m_process->readAllStandardError()));
            stop();
            return false;
        }
        readOutput();
    }
    return true;
}

bool PushServiceFixture::start()
{
    const TestCertificate& certificate = TestCertificate::instance();
    if (!certificate.isValid()) {
        m_error = QStringLiteral("No test certificate: ") + certificate.error;
        return false;
    }
    return start(certificate.certificatePath, certificate.keyPath);
}

bool PushServiceFixture::startUntrusted()
{
    const QString certificatePath = m_dir.filePath(QStringLiteral("untrusted-certificate.pem"));
    const QString keyPath = m_dir.filePath(QStringLiteral("untrusted-key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            keyPath, QStringLiteral("-out"), certificatePath, QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1") });
    // Nothing of the test runs yet that needs the event loop.
    if (!m_dir.isValid() || !openssl.waitForFinished(k_startTimeoutMs) || openssl.exitCode() != 0) {
        m_error = QStringLiteral("Cannot make a certificate: ")
            + QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    return start(certificatePath, keyPath);
}

QString PushServiceFixture::caCertificatePath() const { return m_certificatePath; }

void PushServiceFixture::trustCaCertificate() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(m_certificatePath));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QString PushServiceFixture::error() const { return m_error; }

quint16 PushServiceFixture::port() const { return m_port; }

QString PushServiceFixture::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

void PushServiceFixture::setResponse(const QString& method, const QString& path, int status,
    const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers, int times)
{
    // The body travels in base64 because JSON strings cannot carry arbitrary bytes: the two bytes
    // "hi" become "aGk=".
    QJsonObject command { { QStringLiteral("command"), QStringLiteral("response") },
        { QStringLiteral("method"), method }, { QStringLiteral("path"), path },
        { QStringLiteral("status"), status },
        { QStringLiteral("body"), QString::fromLatin1(body.toBase64()) },
        { QStringLiteral("headers"), headersToJson(headers) }, { QStringLiteral("times"), times } };
    sendCommand(QJsonDocument(command).toJson(QJsonDocument::Compact));
}

void PushServiceFixture::setOAuthPublicKey(const QByteArray& publicKeyPem)
{
    QJsonObject command { { QStringLiteral("command"), QStringLiteral("oauth_public_key") },
        { QStringLiteral("pem"), QString::fromLatin1(publicKeyPem) } };
    sendCommand(QJsonDocument(command).toJson(QJsonDocument::Compact));
}

void PushServiceFixture::setOAuthReply(const QString& accessToken, qint64 expiresInSeconds)
{
    QJsonObject command { { QStringLiteral("command"), QStringLiteral("oauth_reply") },
        { QStringLiteral("access_token"), accessToken },
        { QStringLiteral("expires_in"), expiresInSeconds } };
    sendCommand(QJsonDocument(command).toJson(QJsonDocument::Compact));
}

void PushServiceFixture::setPushTokens(const std::optional<QString>& apnsToken,
    const std::optional<QString>& fcmToken, qint64 lifetimeSeconds)
{
    // A missing token is sent as JSON null, which stays distinct from a token that is an empty
    // string.
    const auto token = [](const std::optional<QString>& value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject command { { QStringLiteral("command"), QStringLiteral("push_tokens") },
        { QStringLiteral("apns"), token(apnsToken) }, { QStringLiteral("fcm"), token(fcmToken) },
        { QStringLiteral("lifetime"), lifetimeSeconds } };
    sendCommand(QJsonDocument(command).toJson(QJsonDocument::Compact));
}

QList<PushServiceFixture::Request> PushServiceFixture::takeRequests()
{
    // Reading does not block, so the result holds what has arrived by now; a test that expects a
    // certain number calls waitForRequests() first. The exchange empties the list, so no request
    // is returned twice.
    readOutput();
    return std::exchange(m_requests, {});
}

bool PushServiceFixture::waitForRequests(int count, int timeoutMs)
{
    // The count includes requests that were there before the call and were not taken: with one
    // left over, a count of 2 needs just one more.
    return waitUntil(
        [&] {
            readOutput();
            return m_requests.size() >= count;
        },
        timeoutMs);
}

void PushServiceFixture::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // The end of its input is the service's signal to shut down.
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(k_stopTimeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(k_stopTimeoutMs);
        }
    }
    delete m_process;
    m_process = nullptr;
    m_port = 0;
}

void PushServiceFixture::sendCommand(const QByteArray& json)
{
    if (!m_process || m_process->state() != QProcess::Running) {
        ADD_FAILURE() << "the push service is not running";
        return;
    }
    // One command is outstanding at a time, so its confirmation is the next OK: after three
    // confirmed commands this waits for the fourth.
    const int expected = m_acknowledgements + 1;
    m_process->write(json + '\n');
    m_process->waitForBytesWritten(k_commandTimeoutMs);
    QDeadlineTimer deadline(k_commandTimeoutMs);
    // The confirmation may have been buffered while the command was being written.
    // waitForReadyRead() reports new data only, so what is already there is parsed before the
    // first wait.
    readOutput();
    while (m_acknowledgements < expected) {
        if (deadline.hasExpired() || m_process->state() != QProcess::Running
            || !m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            readOutput();
            if (m_acknowledgements < expected)
                ADD_FAILURE() << "the push service did not confirm a command";
            return;
        }
        readOutput();
    }
}

void PushServiceFixture::readOutput()
{
    if (!m_process)
        return;
    // A chunk can end inside a line, so the unfinished rest waits in m_pending for the next call.
    // With OK, a newline and LIST pending, end is 2, three bytes are removed, OK is parsed and
    // LIST stays.
    m_pending += m_process->readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (!line.isEmpty())
            parseLine(line);
    }
}

void PushServiceFixture::parseLine(const QByteArray& line)
{
    // Confirmations and requests share one stream, so a request that arrives while sendCommand()
    // waits is recorded here as well.
    if (line == "OK") {
        ++m_acknowledgements;
        return;
    }
    if (line.startsWith("LISTENING ")) {
        // The prefix is 10 characters long, so "LISTENING 43210" gives port 43210. Text that is no
        // number gives 0, and start() keeps waiting.
        m_port = quint16(line.mid(10).toUInt());
        return;
    }
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    Request request;
    request.method = object.value(QStringLiteral("method")).toString();
    request.path = object.value(QStringLiteral("path")).toString();
    const QJsonArray headers = object.value(QStringLiteral("headers")).toArray();
    for (const QJsonValue& header : headers) {
        const QJsonArray pair = header.toArray();
        request.headers.append(
            { pair.at(0).toString().toLatin1(), pair.at(1).toString().toLatin1() });
    }
    request.body
        = QByteArray::fromBase64(object.value(QStringLiteral("body")).toString().toLatin1());
    request.httpVersion = object.value(QStringLiteral("http_version")).toString();
    m_requests.append(request);
}

} // namespace test_support
