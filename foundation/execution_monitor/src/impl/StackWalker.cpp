#include "foundation/execution_monitor/src/impl/StackWalker.h"

#include "foundation/execution_monitor/src/impl/StackWalkerImpl.h"

namespace execution_monitor_impl {

__attribute__((noinline)) QList<StackFrame> StackWalker::walkStack(int skip, int max)
{
    // Leaves out walk() and this function.
    QList<StackFrame> frames = StackWalkerImpl::createStackWalker(nullptr)->walk(skip + 2, max);
    return frames;
}

__attribute__((noinline)) QString StackWalker::dumpStack(int skip, int max)
{
    // Leaves out walk(), StackWalkerImpl::dumpStack() and this function.
    QString text = StackWalkerImpl::createStackWalker(nullptr)->dumpStack(skip + 3, max);
    return text;
}

} // namespace execution_monitor_impl
