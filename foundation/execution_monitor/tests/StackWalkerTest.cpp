/*
 * Checks how a stack frame renders as text and how the walker limits what it returns. The first
 * test builds its frames by hand, so the expected strings need no real stack. The second walks the
 * live stack of its own body, so its results depend on that body being found by name and on how
 * many frames the walker skips.
 */
#include "foundation/execution_monitor/src/impl/StackWalker.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/execution_monitor/src/StackFrame.h"
#include "foundation/execution_monitor/src/impl/StackWalkerImpl.h"

#include <gtest/gtest.h>

using execution_monitor_impl::StackWalker;
using execution_monitor_impl::StackWalkerImpl;

TEST(StackFrame, DisplayTextAndLogForm)
{
    auto* low = reinterpret_cast<void*>(quintptr(0x1234));
    auto* high = reinterpret_cast<void*>(quintptr(0x7f00aabbccdd));
    struct Case
    {
        StackFrame frame;
        QString displayText;
    };
    // In these cases the address shows only when no function name is given, zero-padded to 8 hex
    // digits for 0x1234 and to 16 for the 12-digit 0x7f00aabbccdd. A line number of 0 is left out,
    // and 12 is shown without its file name.
    const QList<Case> cases = {
        { StackFrame(low, QString(), QStringLiteral("orlimo"), QString(), 0),
            "orlimo - 0x00001234()" },
        { StackFrame(high, QString(), QString(), QString(), 0), "0x00007f00aabbccdd()" },
        { StackFrame(low, QStringLiteral("f(int)"), QStringLiteral("libx.so"), QString(), 0),
            "libx.so - f(int)" },
        { StackFrame(low, QStringLiteral("f"), QString(), QStringLiteral("a.cpp"), 12),
            "f, line: 12" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame.displayText(), c.displayText);

    EXPECT_EQ(StackFrame().toString(), "StackFrame[Null]");
    EXPECT_EQ(StackFrame(low, QStringLiteral("f"), QStringLiteral("m"), QString(), 0).toString(),
        "StackFrame[m_address=0x00001234, m_functionName=\"f\", m_moduleName=\"m\", "
        "m_sourceFileName=\"\", m_sourceLineNumber=0]");
}

TEST(StackWalker, WalksFromTheCallerWithinItsBounds)
{
    EXPECT_TRUE(StackWalker::walkStack(0, 0).isEmpty());
    EXPECT_TRUE(StackWalker::walkStack(0, -3).isEmpty());
    EXPECT_TRUE(StackWalker::dumpStack(0, 0).isEmpty());
    EXPECT_TRUE(StackWalker::walkStack(100000, 50).isEmpty());
    EXPECT_LE(StackWalkerImpl::createStackWalker(nullptr)->walk(0, 100000).size(), 4096);

    // max counts the captured addresses, the skipped frames of the walker included.
    EXPECT_TRUE(StackWalker::walkStack(0, 2).isEmpty());
    // Of the four captured addresses two are the walker's own, so two frames remain and the first
    // is this test body.
    const QList<StackFrame> frames = StackWalker::walkStack(0, 4);
    // The size must be asserted, not just expected, because first() needs a non-empty list.
    ASSERT_EQ(frames.size(), 2);
    EXPECT_TRUE(frames.first().functionName().contains(QStringLiteral("TestBody")))
        << frames.first().toString().toStdString();
    EXPECT_FALSE(frames.first().moduleName().contains(QLatin1Char('/')));
    EXPECT_FALSE(frames.first().isNull());

    // Two newlines separate three frames: three of the six captured addresses are skipped, and the
    // text begins at ExecutionMonitor::dumpStack itself, not at this body.
    const QString three = ExecutionMonitor::dumpStack(0, 6);
    EXPECT_EQ(three.count(QLatin1Char('\n')), 2);
    EXPECT_FALSE(three.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(three.section(QLatin1Char('\n'), 0, 0)
                    .contains(QStringLiteral("ExecutionMonitor::dumpStack")))
        << three.toStdString();
}
