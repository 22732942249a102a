// Crash reports, their removal and simulated crashes through the whole processor, from real
// TLS clients, over report files in a temporary data directory.

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/diagnostics/SimulateServerCrashRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/DeleteServerCrashReportsRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsResponse.h"
#include "foundation/application_logger/src/ApplicationLogger.h"
#include "foundation/application_logger/src/ApplicationLoggerConfig.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <sys/wait.h>

#include <cstdlib>

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

// Runs the processor against a logger whose report directory lies in a temporary folder. Tests
// place files there with writeReport(), request them through a logged-in client and compare the
// answer with reportText(). The logger is the process-wide one that the handlers use too, so a
// test can check its listing directly to see what a request did to the files.
class DiagnosticsCrashReportsTest : public ProcessorServerFixture
{
protected:
    void SetUp() override
    {
        // The logger finds its report directory under the data location each time it looks.
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        m_logger = ApplicationLogger::global();
        m_logger->setConfig(ApplicationLoggerConfig(
            true, false, LogSeverity::Debug, 1048576, 10, false, QString(), m_data.path()));
        // Asked for after the environment variable and the configuration are set, as the directory
        // depends on the data location.
        m_dir = m_logger->crashReportsDir();
        // Guards the real data directory: the tests write reports and delete them all. A failure
        // here ends SetUp() before the server starts, and the test body is skipped.
        ASSERT_TRUE(m_dir.absolutePath().startsWith(m_data.path()));
        // The server starts last, when the logger already points at the temporary directory.
        ProcessorServerFixture::SetUp();
    }

    void TearDown() override
    {
        // Undoes SetUp() in reverse, so the server stops while the data location is still the
        // temporary one.
        ProcessorServerFixture::TearDown();
        qunsetenv("XDG_DATA_HOME");
    }

    /// A report file of the logger's naming, modified `ageInDays` days before 2026-01-01.
    QString writeReport(int ageInDays, const QByteArray& content)
    {
        // An age of 2 gives 2025-12-30 12:00 UTC and the name crash-30-12-2025-12-00-00.log. Ages
        // must differ within a test: the same age gives the same path, and opening it again for
        // writing would replace the first report.
        const QDateTime modified
            = QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc()).addDays(-ageInDays);
        const QString path = m_dir.absoluteFilePath(QStringLiteral("crash-")
            + modified.toString(QStringLiteral("dd-MM-yyyy-hh-mm-ss")) + QStringLiteral(".log"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Written out first: a flush on close would set the time again.
        file.flush();
        // The files are created within moments of each other, so without this their modification
        // times would not reflect the ages. Names are no substitute for sorting, as they begin
        // with the day.
        EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        return path;
    }

    // Repeats the text layout of collectCrashReports(), path header and CRLF pair included; a
    // change to one must be made in the other.
    static QString reportText(const QString& path, const QByteArray& content)
    {
        return QStringLiteral("File: ") + path + QStringLiteral("\r\n\r\n")
            + QString::fromUtf8(content);
    }

    QStringList crashReports(const Client& client, int limit)
    {
        client.client->send(ServerCrashReportsRequest(111, limit));
        const auto response = next<ServerCrashReportsResponse>(
            client, NetworkMessageType::ServerCrashReportsResponse);
        EXPECT_TRUE(response);
        // EXPECT_TRUE lets the function run on, so a missing answer must be caught before it is
        // dereferenced. The placeholder keeps such a failure distinct from a valid empty list,
        // which some tests expect.
        if (!response)
            return { QStringLiteral("<no answer>") };
        EXPECT_EQ(response->requestId(), 111);
        return response->crashReports();
    }

    /// True when the server still answers a probe on the client's connection.
    bool answersPing(const Client& client)
    {
        client.client->send(TcpPingRequest(777, 5, 0));
        const auto response = next<TcpPingResponse>(client, NetworkMessageType::TcpPingResponse);
        return response && response->requestId() == 777;
    }

    test_support::TempDir m_data;
    // Points to the global logger, which the fixture does not own.
    ApplicationLogger* m_logger = nullptr;
    QDir m_dir;
};

// Five listed files, of which the newest cannot be opened, show that the walk passes over a
// failure and still fills the limit from older reports.
TEST_F(DiagnosticsCrashReportsTest, WalksFromTheNewestSkippingUnreadableReportsUpToTheLimit)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const Client client = connectLoggedIn(admin);
    writeReport(5, "oldest");
    const QString fourth = writeReport(4, "fourth\r\nnewest");
    const QString third = writeReport(3, "third newest \xc3\xa9");
    const QString second = writeReport(2, "second newest");
    // The newest cannot be opened: a report name that leads to a file nobody may read (its
    // time is the target's, later than the others').
    const QString unreadable
        = m_dir.absoluteFilePath(QStringLiteral("crash-01-01-2026-12-00-00.log"));
    // Taking the read permission off an ordinary file would not be enough where the tests run as
    // root, who bypasses file modes.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/sys/vm/compact_memory"), unreadable));
    ASSERT_EQ(m_logger->crashReportFilesListedByTime().size(), 5);
    // Makes sure the unreadable entry is the one the walk meets first; anywhere else, a small
    // limit could be reached without touching it.
    ASSERT_EQ(m_logger->crashReportFilesListedByTime().constLast().absoluteFilePath(), unreadable);

    // Both places go to readable reports: the skipped newest one did not count towards the limit
    // of 2.
    EXPECT_EQ(crashReports(client, 2),
        (QStringList {
            reportText(second, "second newest"), reportText(third, "third newest \xc3\xa9") }));
    // The CRLF inside the content comes back unchanged, as the handler opens files without text
    // translation.
    EXPECT_EQ(crashReports(client, 3).constLast(), reportText(fourth, "fourth\r\nnewest"));
    // The limit exceeds the supply, so the result is the five files less the unreadable one.
    EXPECT_EQ(crashReports(client, 10).size(), 4);
    EXPECT_EQ(crashReports(client, 0), QStringList());
    EXPECT_EQ(crashReports(client, -1), QStringList());
}

// Checks that a report too big for the remaining space is passed over without ending the walk.
TEST_F(DiagnosticsCrashReportsTest, AnswerStaysWithinOneFrame)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const Client client = connectLoggedIn(admin);
    // Each is 3,145,728 bytes, so two take 6,291,456 of the 8,388,608 and leave less than 2 MiB,
    // too little for a third.
    const QByteArray big(3 * 1024 * 1024, 'x');
    const QString oldest = writeReport(3, big);
    const QString middle = writeReport(2, big);
    const QString newest = writeReport(1, big);
    // Being the oldest, it is visited after the report that does not fit and appears in the answer
    // only if the walk goes on past that one.
    const QString small = writeReport(4, "small");

    // Two of the big ones fill most of the 8 MiB; the third would overflow and is left out,
    // the older small one still fits.
    EXPECT_EQ(crashReports(client, 10),
        (QStringList {
            reportText(newest, big), reportText(middle, big), reportText(small, "small") }));
    // A client drops the connection on an oversized frame, so a further answer on it confirms that
    // the frame was accepted.
    EXPECT_TRUE(answersPing(client));
    Q_UNUSED(oldest);
}

// Covers both sides of the permission rule on the same two files: the refused request must leave
// them in place, the permitted one must remove them.
TEST_F(DiagnosticsCrashReportsTest, DeletingRemovesTheReportsForAdministratorsOnly)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const qint64 bob = addUser(QStringLiteral("bob"));
    const Client adminClient = connectLoggedIn(admin);
    const Client bobClient = connectLoggedIn(bob);
    writeReport(2, "one");
    writeReport(1, "two");

    bobClient.client->send(DeleteServerCrashReportsRequest(121));
    const auto refused = next<DeleteServerCrashReportsResponse>(
        bobClient, NetworkMessageType::DeleteServerCrashReportsResponse);
    ASSERT_TRUE(refused);
    // This refusal arrives as the request's own response type carrying an error, while the refused
    // report request below is answered by a general server error.
    EXPECT_EQ(
        refused->error().errorText(), QStringLiteral("Permission denied: Admin rights required."));
    bobClient.client->send(ServerCrashReportsRequest(122, 5));
    EXPECT_EQ(
        nextServerError(bobClient), QStringLiteral("Permission denied: Admin rights required."));
    // Read from the logger directly, since bob may not list the reports himself.
    EXPECT_EQ(m_logger->crashReportFilesListedByTime().size(), 2);

    adminClient.client->send(DeleteServerCrashReportsRequest(123));
    const auto done = next<DeleteServerCrashReportsResponse>(
        adminClient, NetworkMessageType::DeleteServerCrashReportsResponse);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->requestId(), 123);
    EXPECT_FALSE(done->error().hasError());
    EXPECT_TRUE(m_logger->crashReportFilesListedByTime().isEmpty());
    EXPECT_EQ(crashReports(adminClient, 5), QStringList());
}

// Sends the crash request without the rights, then with the rights but an unknown type. Neither
// may end the process, which here holds the server, the clients and the test itself.
TEST_F(DiagnosticsCrashReportsTest, SimulatedCrashesAreForAdministratorsAndUnknownTypesCrashNothing)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const qint64 bob = addUser(QStringLiteral("bob"));
    const Client adminClient = connectLoggedIn(admin);
    const Client bobClient = connectLoggedIn(bob);

    // Were the refusal not in force, this would end the test process.
    bobClient.client->send(
        SimulateServerCrashRequest(131, SimulateServerCrashRequest::CrashInCurrentThread));
    const auto refused = next<SimulateServerCrashResponse>(
        bobClient, NetworkMessageType::SimulateServerCrashResponse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(
        refused->error().errorText(), QStringLiteral("Permission denied: Admin rights required."));
    // The same connection still answers, so the refusal harmed neither the server nor the session.
    EXPECT_TRUE(answersPing(bobClient));

    // The value 7 is neither of the two handled types, so the handler takes its default branch: no
    // crash, but a normal answer through finalize().
    adminClient.client->send(
        SimulateServerCrashRequest(132, SimulateServerCrashRequest::CrashThreadType(7)));
    const auto answered = next<SimulateServerCrashResponse>(
        adminClient, NetworkMessageType::SimulateServerCrashResponse);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->requestId(), 132);
    EXPECT_FALSE(answered->error().hasError());
    EXPECT_TRUE(answersPing(adminClient));
    // Nothing crashed, so no report may have been written either.
    EXPECT_TRUE(m_logger->crashReportFilesListedByTime().isEmpty());
}

TEST_F(DiagnosticsCrashReportsTest, SimulatedCrashOfEitherThreadEndsTheProcess)
{
    // This style starts the test program afresh for the child and runs the test up to the death
    // statement, giving the child its own server and client. A plain fork would carry over just
    // the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const Client client = connectLoggedIn(admin);
    // Accepts death by a signal as well as a non-zero exit code, so the test does not depend on
    // how the fault ends the process. A status of 0 is rejected, which is what a child that
    // survives the wait returns.
    const auto endedAbnormally
        = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; };
    for (const auto type : { SimulateServerCrashRequest::CrashInCurrentThread,
             SimulateServerCrashRequest::CrashInNewThread }) {
        SCOPED_TRACE(int(type));
        // The empty pattern matches whatever the child writes to its error output; the exit status
        // alone decides.
        EXPECT_EXIT(
            {
                client.client->send(SimulateServerCrashRequest(141, type));
                // The server runs on; a process still alive after the wait ends normally,
                // which fails the expectation.
                test_support::waitUntil([] { return false; }, 20000);
                std::exit(0);
            },
            endedAbnormally, "");
    }
}

} // namespace

} // namespace network_message_processor_test
