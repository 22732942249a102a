/*
 * Checks how message processing times become warnings and a one-line summary. The first two tests
 * pass fixed nanosecond durations, so their results do not depend on the speed of the machine,
 * while the last one lets the statistician measure real time between a start and a finish. What it
 * reports is read back through a log capture: slow messages as warnings, dumps as debug lines. The
 * capture has to exist before the calls whose output is checked.
 */
#include "server/src/NetworkMessageStatistician.h"

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

#include <QThread>

using client_server_protocol::NetworkMessageType;

namespace {

QStringList debugLines(const test_support::LogCapture& log) { return log.texts(QtDebugMsg); }

} // namespace

TEST(NetworkMessageStatisticianTest, WarnsFrom51MillisecondsOnWithTheWholeMilliseconds)
{
    struct Case
    {
        qint64 nanosecs;
        QString warning; // empty: none
    };
    // The limit works on whole milliseconds: 50,999,999 ns counts as 50 and stays silent, while
    // 51,000,000 and 51,999,999 ns both count as 51 and warn. The fraction is cut off, not
    // rounded, so 1,234,567,890 ns is shown as 1234.
    const QList<Case> cases = {
        { 0, QString() },
        { 50000000, QString() },
        { 50999999, QString() },
        { 51000000, QStringLiteral("51 milliseconds by processing: TcpPingRequest") },
        { 51999999, QStringLiteral("51 milliseconds by processing: TcpPingRequest") },
        { 1234567890, QStringLiteral("1234 milliseconds by processing: TcpPingRequest") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nanosecs);
        NetworkMessageStatistician statistician(nullptr);
        // A new capture per case keeps the warnings of earlier cases out of the comparison.
        test_support::LogCapture log;
        statistician.onProcessingFinished(NetworkMessageType::TcpPingRequest, c.nanosecs);
        const QStringList warnings = log.texts(QtWarningMsg);
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        } else {
            // Comparing the whole list also fails if the same message is warned about twice.
            EXPECT_EQ(warnings, QStringList { c.warning });
        }
    }
}

TEST(NetworkMessageStatisticianTest, DumpListsTheIntervalsCountsLargestTotalFirstThenStartsAfresh)
{
    NetworkMessageStatistician statistician(nullptr);
    statistician.setObjectName(QStringLiteral("[TCP] NetworkMessageStatistician"));
    test_support::LogCapture log;
    statistician.onProcessingFinished(NetworkMessageType::TcpPingRequest, 3000000);
    statistician.onProcessingFinished(NetworkMessageType::HandshakeRequest, 20000000);
    statistician.onProcessingFinished(NetworkMessageType::TcpPingRequest, 4999999);
    // Never started: counted with 0 ns.
    statistician.onProcessingFinished(NetworkMessageType::ServerErrorEvent);
    statistician.dump();
    statistician.dump();
    // An entry reads type, count, total in whole milliseconds. The two pings add up to 7,999,999
    // ns, shown as 7, and so come after the handshake's 20. The second dump is empty because the
    // first one cleared the counts.
    EXPECT_EQ(debugLines(log),
        (QStringList {
            QStringLiteral("[TCP] NetworkMessageStatistician[HandshakeRequest:1:20, "
                           "TcpPingRequest:2:7, ServerErrorEvent:1:0]"),
            QStringLiteral("[TCP] NetworkMessageStatistician[]"),
        }));
}

TEST(NetworkMessageStatisticianTest, TimesEachMessageFromTheLatestStart)
{
    NetworkMessageStatistician statistician(nullptr);
    EXPECT_EQ(statistician.objectName(), QStringLiteral("NetworkMessageStatistician"));
    test_support::LogCapture log;
    statistician.onProcessingStarted();
    // Long enough to pass the 51 ms limit, so both finishes below must warn.
    QThread::msleep(60);
    statistician.onProcessingFinished(NetworkMessageType::LoginRequest);
    // Not restarted by the finish: the second call is timed from the same start.
    statistician.onProcessingFinished(NetworkMessageType::LoginRequest);
    statistician.onProcessingStarted();
    // Measured from the new start just above, so it takes about 0 ms; measured from the first
    // start it would be over 60 ms and would warn.
    statistician.onProcessingFinished(NetworkMessageType::LogoutRequest);
    EXPECT_EQ(
        log.count(QtWarningMsg, QStringLiteral("milliseconds by processing: LoginRequest")), 2);
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("LogoutRequest")), 0);
    statistician.dump();
    const QStringList lines = debugLines(log);
    ASSERT_EQ(lines.size(), 1);
    // The total is left open because a sleep can last longer than asked.
    EXPECT_TRUE(
        lines.first().startsWith(QStringLiteral("NetworkMessageStatistician[LoginRequest:2:")))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(", LogoutRequest:1:0]")))
        << lines.first().toStdString();
}
