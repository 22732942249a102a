#pragma once

#include "foundation/execution_monitor/src/StackFrame.h"

#include <QList>

#include <memory>

namespace execution_monitor_impl {

/// Captures the calling thread's stack. Safe to use from a fatal-signal handler.
class StackWalkerImpl
{
public:
    virtual ~StackWalkerImpl() = default;
    /// The frames from the walker's own frame outwards, the innermost `skip` left out, at most
    /// `max` return addresses captured (and never more than 4096).
    virtual QList<StackFrame> walk(int skip, int max) = 0;

    /// The platform walker; the context is unused on this platform.
    static std::unique_ptr<StackWalkerImpl> createStackWalker(void* context);
    /// The frames of walk(skip, max), one display line each, without a final line feed.
    QString dumpStack(int skip, int max);
};

} // namespace execution_monitor_impl
