#include "foundation/diagnostics/src/EventLoopFreezeLogger.h"

#include "test_support/src/LogCapture.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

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
    spin(350);
    EXPECT_TRUE(capture.texts(QtWarningMsg).isEmpty()) << "a running loop is no freeze";

    QThread::msleep(450);
    spin(150);
    const QStringList warnings = capture.texts(QtWarningMsg);
    ASSERT_EQ(warnings.size(), 1);
    const QRegularExpression form(QStringLiteral("^Freeze for (\\d+) millis in \"MainThread\"$"));
    const QRegularExpressionMatch match = form.match(warnings.first());
    ASSERT_TRUE(match.hasMatch()) << warnings.first().toStdString();
    EXPECT_GE(match.captured(1).toLongLong(), 250);
}
