#pragma once

#include "foundation/execution_monitor/src/impl/StackWalkerImpl.h"

namespace execution_monitor_impl {

/// Walks the stack with backtrace and names frames from the dynamic symbol table.
class StackWalkerImplUnix : public StackWalkerImpl
{
public:
    static constexpr int MaxCapturedFrames = 4096;
    /// Extra capture room for the frames of a sanitizer runtime, which are dropped.
    static constexpr int SanitizerRuntimeFrameRoom = 16;

    QList<StackFrame> walk(int skip, int max) override;
};

} // namespace execution_monitor_impl
