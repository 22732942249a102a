#include "foundation/execution_monitor/src/impl/StackWalkerImpl.h"

#include "foundation/execution_monitor/src/impl/StackWalkerImplUnix.h"

namespace execution_monitor_impl {

std::unique_ptr<StackWalkerImpl> StackWalkerImpl::createStackWalker(void* /*context*/)
{
    return std::make_unique<StackWalkerImplUnix>();
}

// Not inlined: the frame counts of the callers' skip values include this frame.
__attribute__((noinline)) QString StackWalkerImpl::dumpStack(int skip, int max)
{
    const QList<StackFrame> frames = walk(skip, max);
    QString text;
    for (const StackFrame& frame : frames) {
        text += frame.displayText();
        text += QLatin1Char('\n');
    }
    if (!text.isEmpty())
        text.chop(1);
    return text;
}

} // namespace execution_monitor_impl
