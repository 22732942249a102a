/*
 * Runs the server binary as a child process and speaks the binary protocol to it over TLS. The
 * child is told to listen on port 0, so the port it got is learned by searching its collected
 * output for the listener's log line, and the caller passes that port on to the client. The client
 * connects first, then sends the handshake, then the login. The pinned certificate belongs to the
 * caller, which lets it outlast both a client and a server run.
 */
#include "app/tests/ServerProcess.h"

#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "test_support/src/WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSslSocket>

namespace app_test {

using client_server_protocol::HandshakeRequest;
using client_server_protocol::HandshakeResponse;
using client_server_protocol::LoginRequest;
using client_server_protocol::LoginResponse;
using client_server_protocol::NetworkMessageType;

ServerProcess::ServerProcess(
    const QString& storageDir, const QStringList& extraArgs, const QByteArray& standardInput)
{
    // Standard output and standard error end up in one buffer, so a search of the output finds a
    // line whichever stream it was written to.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the whole text, so a log line that arrives split over two reads can still be
    // matched.
    QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A password set in the environment of the test run must not reach the server and change which
    // administrator it makes.
    environment.remove(QStringLiteral("ORLIMO_ADMIN_PASSWORD"));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(ORLIMO_SERVER_BINARY),
        QStringList {
            QStringLiteral("--listen=127.0.0.1:0"), QStringLiteral("--storage-dir=") + storageDir }
            + extraArgs);
    // Null and empty differ here: the default null array leaves the child's input open, while an
    // empty one that is not null closes it at once. The close takes effect after the written
    // bytes, so the child reads them and then the end of input.
    if (!standardInput.isNull()) {
        m_process.write(standardInput);
        m_process.closeWriteChannel();
    }
}

ServerProcess::~ServerProcess()
{
    // The child must end here, while m_output still exists: it is declared after m_process, so it
    // is destroyed first, and the readyRead lambda writes to it.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

quint16 ServerProcess::waitForPort()
{
    static const QRegularExpression line(QStringLiteral(
        "TcpListener is waiting for incoming connections, address: 127\\.0\\.0\\.1:(\\d+)"));
    quint16 port = 0;
    test_support::waitUntil(
        [&] {
            // The whole output is searched before the process state is looked at, so a port logged
            // just before an early end is still returned. Without a match, the end of the process
            // stops the wait early.
            const QRegularExpressionMatch match = line.match(QString::fromUtf8(m_output));
            if (match.hasMatch())
                port = match.captured(1).toUShort();
            return port != 0 || m_process.state() == QProcess::NotRunning;
        },
        kStartTimeoutMs);
    return port;
}

bool ServerProcess::terminateCleanly()
{
    m_process.terminate();
    test_support::waitUntil(
        [this] { return m_process.state() == QProcess::NotRunning; }, kStartTimeoutMs);
    // The exit code means something only after a normal exit, so a crash is ruled out first. A
    // child still running after the timeout gives false.
    return m_process.state() == QProcess::NotRunning
        && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool ServerProcess::waitForExit()
{
    return test_support::waitUntil(
        [this] { return m_process.state() == QProcess::NotRunning; }, kStartTimeoutMs);
}

void ServerProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

PinnedClient::PinnedClient(QSslCertificate* pinned)
    : m_pinned(pinned)
{
    // Qt wants ignoreSslErrors called while the signal is being handled. A null pin takes the
    // presented certificate, which then equals itself and is accepted; a different certificate
    // later is not ignored, so the TLS connection fails.
    QObject::connect(m_client.socket(), &QSslSocket::sslErrors, m_client.socket(),
        [this](const QList<QSslError>&) {
            const QSslCertificate presented = m_client.socket()->peerCertificate();
            if (m_pinned->isNull())
                *m_pinned = presented;
            if (presented == *m_pinned)
                m_client.socket()->ignoreSslErrors();
        });
}

bool PinnedClient::connectAndHandshake(quint16 port)
{
    if (!m_client.connectToServer(port)) {
        ADD_FAILURE() << "TLS connect failed: " << m_client.errorText().toStdString();
        return false;
    }
    return handshake(port);
}

bool PinnedClient::handshake(quint16 port)
{
    FlatSet<short> types;
    for (const NetworkMessageType::Value type : { NetworkMessageType::HandshakeResponse,
             NetworkMessageType::LoginResponse, NetworkMessageType::TcpPingResponse,
             NetworkMessageType::LogoutResponse, NetworkMessageType::ServerErrorEvent })
        types.insert(short(type));
    m_client.send(HandshakeRequest(1, 21, HostPort(QStringLiteral("127.0.0.1"), port), types));
    // As long as a login may take: on a loaded machine the server's main thread shares its
    // cores with the password threads of the logins just before.
    const auto response
        = m_client.waitFor<HandshakeResponse>(NetworkMessageType::HandshakeResponse, 20000);
    if (!response)
        ADD_FAILURE() << "No handshake answer in 20 s";
    return response && !response->error().hasError();
}

QSharedPointer<LoginResponse> PinnedClient::login(const QString& userName, const QString& password)
{
    return login(userName, password, ClientType::Windows, QString());
}

QSharedPointer<LoginResponse> PinnedClient::login(const QString& userName, const QString& password,
    ClientType clientType, const QString& clientDeviceToken)
{
    // Request id 2 follows the handshake's 1; a test that sends more on this connection goes on
    // from 3.
    m_client.send(LoginRequest(2, userName, password, clientType, clientDeviceToken, true));
    return m_client.waitFor<LoginResponse>(NetworkMessageType::LoginResponse, 20000);
}

QString readPasswordFile(const QString& storageDir)
{
    // A file that cannot be opened reads as an empty password, which the tests take to mean that
    // none was written.
    QFile file(storageDir + QStringLiteral("/admin_password.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace app_test
