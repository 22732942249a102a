#pragma once

// The server binary as its users start it: a child process on a storage directory, and a
// binary-protocol client over TLS that pins the server's self-signed certificate.

#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "model/users_rooms/src/ClientType.h"
#include "server/tcp_connection/tests/TestProtocolClient.h"

#include <QByteArray>
#include <QProcess>
#include <QSharedPointer>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

namespace app_test {

constexpr int kStartTimeoutMs = 60000;

/// One run of the server binary; its console output is collected as it comes.
class ServerProcess
{
public:
    ServerProcess(const QString& storageDir, const QStringList& extraArgs = {},
        const QByteArray& standardInput = QByteArray());
    ~ServerProcess();

    /// The port from the listener's log line; 0 when the server ended or took too long.
    quint16 waitForPort();
    /// Sends SIGTERM and waits for the end; true for a normal exit with code 0.
    bool terminateCleanly();
    bool waitForExit();
    /// SIGKILL: no shutdown path at all.
    void kill();

    QProcess& process() { return m_process; }
    QString output() const { return QString::fromUtf8(m_output); }

private:
    QProcess m_process;
    QByteArray m_output;
};

/// A protocol client that accepts the server's self-signed certificate, keeps it, and from the
/// second connection on accepts only that same certificate.
class PinnedClient
{
public:
    explicit PinnedClient(QSslCertificate* pinned);

    tcp_connection_test::TestProtocolClient& client() { return m_client; }

    /// TLS connection and protocol handshake; false (with a test failure) when either fails.
    bool connectAndHandshake(quint16 port);
    bool handshake(quint16 port);
    QSharedPointer<client_server_protocol::LoginResponse> login(
        const QString& userName, const QString& password);
    /// A login as the given kind of client: a mobile client with a device token keeps its
    /// session across restarts of the server, and gets it back at its next login.
    QSharedPointer<client_server_protocol::LoginResponse> login(const QString& userName,
        const QString& password, ClientType clientType, const QString& clientDeviceToken);

private:
    QSslCertificate* m_pinned;
    tcp_connection_test::TestProtocolClient m_client;
};

/// The first administrator's password as the server wrote it; empty when there is none.
QString readPasswordFile(const QString& storageDir);

} // namespace app_test
