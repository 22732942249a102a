/*
 * Checks that nested log captures keep separate records, and that waitUntil() delivers timer
 * events and reports a timeout.
 */
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using test_support::LogCapture;

TEST(LogCapture, CountsMessagesOfEveryThreadByTypeAndNests)
{
    LogCapture outer;
    qWarning() << "outer warning";
    {
        LogCapture inner;
        qCritical() << "Unexpected value:" << 7;
        QThread* thread = QThread::create([] { qCritical() << "Unexpected value:" << 8; });
        thread->start();
        // The thread has to end first, or its message might be missing from the count below.
        thread->wait();
        delete thread;
        EXPECT_EQ(inner.criticalCount(QStringLiteral("Unexpected value:")), 2);
        EXPECT_EQ(inner.count(QtWarningMsg, QStringLiteral("outer")), 0);
    }
    // Logged after the inner capture is gone, to show that the outer one receives messages again.
    qWarning() << "second";
    EXPECT_EQ(outer.texts(QtWarningMsg), QStringList({ "outer warning", "second" }));
}

TEST(WaitUntil, SpinsTheEventLoopUntilThePredicateHolds)
{
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    EXPECT_TRUE(test_support::waitUntil([&] { return fired; }, 2000));
    EXPECT_FALSE(test_support::waitUntil([] { return false; }, 30));
}
