/*
 * Blocks the test thread's own event loop on purpose, then checks the wording, thread name and
 * length in the captured warnings.
 */
#include "foundation/diagnostics/src/EventLoopFreezeLogger.h"

#include "test_support/src/LogCapture.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs an event loop for the given time so that timers can fire, which a plain sleep would
// prevent.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(EventLoopFreezeLogger, LogsABlockedLoopWithTheThreadName)
{
    QThread::currentThread()->setObjectName(QStringLiteral("MainThread"));
    test_support::LogCapture capture;
    EventLoopFreezeLogger logger;
    spin(150);
    // A loaded machine may add freezes of its own; the one made here must be among them.
    capture.clear();
    // No tick can arrive during the sleep, so the gap is at least 450 ms and the lateness about
    // 350 or more; the 250 expected below leaves slack.
    QThread::msleep(450);
    spin(150);
    const QRegularExpression form(QStringLiteral("^Freeze for (\\d+) millis in \"MainThread\"$"));
    qint64 longest = 0;
    const QStringList warnings = capture.texts(QtWarningMsg);
    for (const QString& warning : warnings) {
        const QRegularExpressionMatch match = form.match(warning);
        ASSERT_TRUE(match.hasMatch()) << warning.toStdString();
        longest = qMax(longest, match.captured(1).toLongLong());
    }
    EXPECT_GE(longest, 250);
}
