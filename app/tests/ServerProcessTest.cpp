// The server binary as its users start it: a child process on a temporary storage directory,
// reached over TLS on 127.0.0.1 by a binary-protocol client.

#include "app/tests/ServerProcess.h"
#include "app/tests/V8DatabaseFile.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LogoutRequest.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTcpSocket>

#include <sys/stat.h>

namespace {

using app_test::PinnedClient;
using app_test::readPasswordFile;
using app_test::ServerProcess;

using client_server_protocol::LoginResponse;
using client_server_protocol::LogoutRequest;
using client_server_protocol::LogoutResponse;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::TcpPingRequest;
using client_server_protocol::TcpPingResponse;

/// The raw answer of the listening port to a plain-text request.
QByteArray plainAnswer(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // No connection in time gives the same empty answer as a peer that closes without a byte; a
    // caller that must tell them apart needs further evidence.
    if (!test_support::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return QByteArray();
    socket.write(request);
    QByteArray answer;
    test_support::waitUntil([&] {
        // Reading comes before the state check, so bytes that arrived together with the close are
        // kept. The wait ends at the blank line after the headers, so a body may be missing from
        // the answer.
        answer += socket.readAll();
        return answer.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
    });
    return answer;
}

// The permission bits of a path, with the file type masked off: a directory's 040750 becomes 0750.
// A path that cannot be examined gives -1, which equals no mode.
int modeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

/// A previous-version file with one user, one room and enough messages that its conversion
/// takes a while, so that two servers started together are both still starting meanwhile.
constexpr int kV8MessageCount = 20000;

void writeV8FileWithManyMessages(const QString& filePath)
{
    app_test::writeEmptyV8File(filePath);
    app_test::SqlFile v8(filePath);
    // One transaction around all the inserts: otherwise SQLite would commit each of the 20000 rows
    // on its own, which is far slower.
    v8.exec(QStringLiteral("BEGIN TRANSACTION"));
    v8.exec(QStringLiteral("INSERT INTO ROOM VALUES (1, 0, 'General', 1000)"));
    v8.exec(
        QStringLiteral("INSERT INTO USER VALUES (1, 'alice', '$hash$alice', 0, 0, NULL, 1000)"));
    // The ids run from 1 without a gap, which lets the conversion test prove by count, minimum and
    // maximum that no message was lost. Message 1 ends with the values 5001 and 5001, the last one
    // with 25000 and 25000.
    for (int id = 1; id <= kV8MessageCount; ++id) {
        v8.exec(QStringLiteral("INSERT INTO TEXT_MESSAGE VALUES (?, 1, 1, 0, 1, ?, 0, NULL, ?, ?)"),
            { id, QStringLiteral("message %1").arg(id), 5000 + id, 5000 + id });
    }
    // Without the commit SQLite would roll the rows back when the connection closes, and the
    // servers would find an empty file to convert.
    v8.exec(QStringLiteral("COMMIT"));
}

// GoogleTest builds a new fixture for each test, so every test begins with its own directory and
// no pinned certificate. Servers are locals of the test bodies and so have ended before the
// directory goes away.
class ServerProcessTest : public ::testing::Test
{
protected:
    test_support::TempDir m_storage;
    // Null until the first client connects; later clients of the same test accept only what that
    // one stored, also after a restart of the server.
    QSslCertificate m_certificate;
};

// Two runs on one directory. The inner block ends the first server before the second one starts;
// the password and the certificate are kept outside it to be compared afterwards.
TEST_F(ServerProcessTest, ServesLoginAndPingAndKeepsItsStateAcrossRestarts)
{
    QString password;
    {
        ServerProcess server(m_storage.path());
        const quint16 port = server.waitForPort();
        ASSERT_NE(port, 0) << server.output().toStdString();

        // The port in the log means that start-up is over, so the password file has to be there by
        // now.
        password = readPasswordFile(m_storage.path());
        ASSERT_FALSE(password.isEmpty());
        // The log tells the operator where the password is; the password itself must not appear,
        // as checked after the shutdown.
        EXPECT_TRUE(
            server.output().contains(m_storage.path() + QStringLiteral("/admin_password.txt")));

        PinnedClient client(&m_certificate);
        ASSERT_TRUE(client.connectAndHandshake(port));
        const auto login = client.login(QStringLiteral("admin"), password);
        ASSERT_TRUE(login);
        EXPECT_EQ(login->status(), LoginResponseStatus::Success);
        EXPECT_EQ(login->userSessionId().size(), 32);

        // Both processes read the clock of the same machine, so the server's time must lie between
        // the moment before the ping and the moment after its answer.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        client.client().send(TcpPingRequest(3, 123456789, 17));
        const auto pong
            = client.client().waitFor<TcpPingResponse>(NetworkMessageType::TcpPingResponse);
        ASSERT_TRUE(pong);
        EXPECT_EQ(pong->requestId(), 3);
        // The client's timestamp is an arbitrary number, which shows that the server echoes it
        // rather than filling in a time of its own.
        EXPECT_EQ(pong->clientTimestampUtcInMillis(), 123456789);
        EXPECT_GE(pong->serverTimestampUtcInMillis(), before);
        EXPECT_LE(pong->serverTimestampUtcInMillis(), QDateTime::currentMSecsSinceEpoch());

        client.client().send(LogoutRequest(4));
        const auto logout
            = client.client().waitFor<LogoutResponse>(NetworkMessageType::LogoutResponse);
        ASSERT_TRUE(logout);
        EXPECT_FALSE(logout->error().hasError());
        // After answering the logout the server itself must close the connection; the client does
        // not.
        EXPECT_TRUE(client.client().waitForDisconnected());

        // No web API yet: plain HTTP and WebSocket upgrades get an answer, never a silent close.
        EXPECT_TRUE(plainAnswer(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                        .startsWith("HTTP/1.1 404"));
        const QByteArray upgrade = plainAnswer(port,
            "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n");
        // Any status from 400 to 499 passes for the upgrade, while the plain request above must
        // get exactly 404.
        EXPECT_TRUE(upgrade.startsWith("HTTP/1.1 4")) << upgrade.toStdString();

        // The database is locked while this server runs.
        ServerProcess second(m_storage.path());
        // The first server is still running, so the second has to give up by itself; a server that
        // started anyway would run into the timeout here.
        ASSERT_TRUE(second.waitForExit());
        EXPECT_EQ(second.process().exitCode(), 1) << second.output().toStdString();

        // The log is examined only after the shutdown, so that lines written while stopping are
        // covered as well.
        EXPECT_TRUE(server.terminateCleanly()) << server.output().toStdString();
        const QString log = server.output();
        EXPECT_FALSE(log.contains(password));
        // The session id is raw bytes, so the log is searched for its hexadecimal form: 32 bytes
        // make 64 digits.
        EXPECT_FALSE(log.contains(QString::fromLatin1(login->userSessionId().toHex())));
    }
    // With a null pin the next client would accept any certificate, and the comparison below would
    // prove nothing.
    ASSERT_FALSE(m_certificate.isNull());

    // Same directory again: the same certificate, the same administrator, no new password.
    ServerProcess server(m_storage.path());
    const quint16 port = server.waitForPort();
    ASSERT_NE(port, 0) << server.output().toStdString();
    EXPECT_EQ(readPasswordFile(m_storage.path()), password);
    // A copy, because PinnedClient holds a pointer to m_certificate and may write through it.
    const QSslCertificate firstCertificate = m_certificate;
    PinnedClient client(&m_certificate);
    // Connecting and handshaking are separate steps here, so the certificate is compared before
    // any protocol message is sent.
    ASSERT_TRUE(client.client().connectToServer(port)) << client.client().errorText().toStdString();
    EXPECT_EQ(client.client().socket()->peerCertificate(), firstCertificate);
    ASSERT_TRUE(client.handshake(port));
    const auto login = client.login(QStringLiteral("admin"), password);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status(), LoginResponseStatus::Success);
    EXPECT_TRUE(server.terminateCleanly()) << server.output().toStdString();
}

// Three runs on one directory: the first makes the administrator, the second is refused, the third
// changes the password. Each run must have ended before the next begins, since the running server
// locks the database.
TEST_F(ServerProcessTest, AdministratorCommandsTakeThePasswordFromStandardInput)
{
    {
        // The line end belongs to the input and not to the password: the login below succeeds
        // without it.
        ServerProcess server(m_storage.path(), { QStringLiteral("--create-admin=boss") },
            QByteArrayLiteral("Boss-Secret-1\n"));
        const quint16 port = server.waitForPort();
        ASSERT_NE(port, 0) << server.output().toStdString();
        // The command made an administrator, so no first one is made.
        EXPECT_TRUE(readPasswordFile(m_storage.path()).isEmpty());
        PinnedClient client(&m_certificate);
        ASSERT_TRUE(client.connectAndHandshake(port));
        const auto login = client.login(QStringLiteral("boss"), QStringLiteral("Boss-Secret-1"));
        ASSERT_TRUE(login);
        EXPECT_EQ(login->status(), LoginResponseStatus::Success);
        EXPECT_TRUE(server.terminateCleanly());
        EXPECT_FALSE(server.output().contains(QStringLiteral("Boss-Secret-1")));
    }
    {
        // A refused password ends the process with an error and changes nothing.
        ServerProcess server(m_storage.path(), { QStringLiteral("--change-password=boss") },
            QByteArrayLiteral("has space\n"));
        // The refusal must end the process instead of letting it serve with the old password, so
        // an exit is awaited and not a port.
        ASSERT_TRUE(server.waitForExit());
        EXPECT_EQ(server.process().exitCode(), 1);
        // Even a refused password must stay out of the error text.
        EXPECT_FALSE(server.output().contains(QStringLiteral("has space")));
    }
    ServerProcess server(m_storage.path(), { QStringLiteral("--change-password=boss") },
        QByteArrayLiteral("Boss-Secret-2\n"));
    const quint16 port = server.waitForPort();
    ASSERT_NE(port, 0) << server.output().toStdString();
    PinnedClient client(&m_certificate);
    ASSERT_TRUE(client.connectAndHandshake(port));
    // The old password is tried first, on the same connection. Its refusal shows that the new one
    // replaced it instead of being added, and the login after it shows that a refused attempt
    // leaves the connection usable.
    const auto refused = client.login(QStringLiteral("boss"), QStringLiteral("Boss-Secret-1"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), LoginResponseStatus::InvalidPasswordError);
    const auto login = client.login(QStringLiteral("boss"), QStringLiteral("Boss-Secret-2"));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status(), LoginResponseStatus::Success);
    EXPECT_TRUE(server.terminateCleanly());
}

TEST_F(ServerProcessTest, FirstAdministratorSurvivesAnAbruptEndRightAfterStartUp)
{
    QString password;
    {
        ServerProcess server(m_storage.path());
        ASSERT_NE(server.waitForPort(), 0) << server.output().toStdString();
        password = readPasswordFile(m_storage.path());
        ASSERT_FALSE(password.isEmpty());
        // No shutdown path at all: the start-up writes must already be in the database.
        server.process().kill();
        // QProcess::kill returns before the process is gone. The next server can start only when
        // this one has ended and its database lock is free.
        ASSERT_TRUE(server.waitForExit());
    }
    ServerProcess server(m_storage.path());
    const quint16 port = server.waitForPort();
    ASSERT_NE(port, 0) << server.output().toStdString();
    // An unchanged file alone would not show that the database kept the administrator; the login
    // below does, by using that password.
    EXPECT_EQ(readPasswordFile(m_storage.path()), password);
    PinnedClient client(&m_certificate);
    ASSERT_TRUE(client.connectAndHandshake(port));
    const auto login = client.login(QStringLiteral("admin"), password);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status(), LoginResponseStatus::Success);
    EXPECT_TRUE(server.terminateCleanly());
}

TEST_F(ServerProcessTest, BadCommandLineEndsWithExitCodeOne)
{
    // This comes after the valid --listen that ServerProcess passes itself, so the option is given
    // twice and the bad value must still be refused.
    ServerProcess server(m_storage.path(), { QStringLiteral("--listen=nowhere") });
    ASSERT_TRUE(server.waitForExit());
    EXPECT_EQ(server.process().exitCode(), 1);
    EXPECT_TRUE(server.output().contains(QStringLiteral("--listen")))
        << server.output().toStdString();
}

// The operator's deny list is read at start: its peers get no byte, and a bad line stops the
// start with its number named.
TEST_F(ServerProcessTest, DenyListFileTurnsPeersAwayAndABadLineStopsTheStart)
{
    const QString path = m_storage.filePath(QStringLiteral("deny.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# this host\n127.0.0.0/8\n");
    file.close();
    {
        ServerProcess server(m_storage.path(), { QStringLiteral("--deny-list=") + path });
        const quint16 port = server.waitForPort();
        ASSERT_NE(port, 0) << server.output().toStdString();
        // An empty answer would also result from a failed connection; the log line awaited next
        // shows that the server saw this peer and turned it away.
        EXPECT_TRUE(plainAnswer(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").isEmpty());
        // The log comes through a pipe and may arrive later than the closing of the socket, so it
        // is waited for.
        EXPECT_TRUE(test_support::waitUntil([&] {
            return server.output().contains(QStringLiteral("Blocked: 127.0.0.1"));
        })) << server.output().toStdString();
        EXPECT_TRUE(server.terminateCleanly()) << server.output().toStdString();
    }

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("10.0.0.0/8\n10.0.0.300\n");
    file.close();
    ServerProcess server(m_storage.path(), { QStringLiteral("--deny-list=") + path });
    ASSERT_TRUE(server.waitForExit());
    EXPECT_EQ(server.process().exitCode(), 1);
    EXPECT_TRUE(
        server.output().contains(QStringLiteral("Invalid deny list entry on line 2: 10.0.0.300")))
        << server.output().toStdString();
}

// The storage directory holds the database and the attachments: a missing one is made owner
// only, and the operator hears of an existing one that others can read.
TEST_F(ServerProcessTest, MakesAMissingStorageDirectoryOwnerOnlyAndNamesAnOpenOneAtStart)
{
    // Neither "a" nor "a/storage" exists yet, so the server has to make the parent as well.
    const QString storageDir = m_storage.filePath(QStringLiteral("a/storage"));
    // The path and the mode are part of the expected text, so a warning about another directory or
    // with another mode does not count.
    const QString warning = QStringLiteral("Storage directory ") + storageDir
        + QStringLiteral(" is readable by others (mode 0750)");
    {
        // The child inherits the umask: with none at all, only the server's own mode remains.
        const mode_t previousUmask = ::umask(0);
        // The child takes its umask when it is started, which happens in this constructor. The
        // test process gets its own mask back right after, before it creates anything else.
        ServerProcess server(storageDir);
        ::umask(previousUmask);
        ASSERT_NE(server.waitForPort(), 0) << server.output().toStdString();
        EXPECT_TRUE(server.terminateCleanly()) << server.output().toStdString();
        // Only the fixed part of the warning is searched for, so one about any path or mode would
        // fail the test.
        EXPECT_FALSE(server.output().contains(QStringLiteral("is readable by others")))
            << server.output().toStdString();
    }
    // With the umask at 0, a directory made with the common default of 0777 would show exactly
    // that here; 0700 can come only from the server asking for it.
    EXPECT_EQ(modeOf(m_storage.filePath(QStringLiteral("a"))), 0700);
    EXPECT_EQ(modeOf(storageDir), 0700);

    // 0750 lets the group read and enter the directory but gives nothing to the rest, so the group
    // alone is enough to count as "others".
    ASSERT_EQ(::chmod(QFile::encodeName(storageDir).constData(), 0750), 0);
    ServerProcess server(storageDir);
    ASSERT_NE(server.waitForPort(), 0) << server.output().toStdString();
    EXPECT_TRUE(server.terminateCleanly()) << server.output().toStdString();
    // Counted after the shutdown, so the warning must appear once in the whole run, not once per
    // check.
    EXPECT_EQ(server.output().count(warning), 1) << server.output().toStdString();
    // Left as the operator set it.
    EXPECT_EQ(modeOf(storageDir), 0750);
}

// Two servers started at the same moment on a directory that holds only a previous-version
// file: the lock decides before either converts, so the file is converted once and whole.
TEST_F(ServerProcessTest, OfTwoServersStartedTogetherOnAPreviousVersionFileOneConvertsAndRuns)
{
    // The file must be complete before either server starts, as both look for it at once.
    writeV8FileWithManyMessages(QDir(m_storage.path()).filePath(app_test::kV8FileName));
    ServerProcess first(m_storage.path());
    ServerProcess second(m_storage.path());
    // Which server gets the lock is left to chance, so the test waits for either to end and takes
    // that one as the loser.
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            return first.process().state() == QProcess::NotRunning
                || second.process().state() == QProcess::NotRunning;
        },
        app_test::kStartTimeoutMs));
    const bool firstEnded = first.process().state() == QProcess::NotRunning;
    ServerProcess& loser = firstEnded ? first : second;
    ServerProcess& winner = firstEnded ? second : first;
    ASSERT_TRUE(loser.waitForExit());
    EXPECT_EQ(loser.process().exitCode(), 1) << loser.output().toStdString();
    EXPECT_TRUE(loser.output().contains(
        QStringLiteral("Cannot lock the database; is another server running on ") + m_storage.path()
        + QStringLiteral(" ?")))
        << loser.output().toStdString();
    // Being turned away is not enough: the loser must not have begun a conversion before it
    // noticed the lock.
    EXPECT_FALSE(loser.output().contains(QStringLiteral("Start converting database")))
        << loser.output().toStdString();

    // The winner may still be converting when the loser ends; its port is logged once it serves,
    // so this also waits for the conversion.
    ASSERT_NE(winner.waitForPort(), 0) << winner.output().toStdString();
    EXPECT_TRUE(winner.output().contains(QStringLiteral("Done converting database.")))
        << winner.output().toStdString();
    // The winner must stop before the test opens the database, which it keeps locked while it
    // runs.
    EXPECT_TRUE(winner.terminateCleanly()) << winner.output().toStdString();

    // The conversion's working file must not remain beside the finished database.
    EXPECT_FALSE(QFile::exists(
        m_storage.filePath(QStringLiteral("orlimo_server_database_v9.db.converting"))));
    app_test::SqlFile v9(m_storage.filePath(QStringLiteral("orlimo_server_database_v9.db")));
    // SQLite answers this check with the single row "ok" when it finds no damage.
    EXPECT_EQ(v9.rows(QStringLiteral("PRAGMA integrity_check")),
        QList<QStringList>({ { QStringLiteral("ok") } }));
    // With distinct ids, a count of 20000 between a minimum of 1 and a maximum of 20000 leaves no
    // room for a gap. Converting the file twice into one table would show up as a different count
    // or as other ids.
    EXPECT_EQ(v9.rows(QStringLiteral("SELECT COUNT(*), MIN(TEXT_MESSAGE_ID), MAX(TEXT_MESSAGE_ID) "
                                     "FROM TEXT_MESSAGE WHERE ROOM_ID = 1")),
        QList<QStringList>({ { QString::number(kV8MessageCount), QStringLiteral("1"),
            QString::number(kV8MessageCount) } }));
}

} // namespace
