#pragma once

#include "foundation/execution_monitor/src/StackFrame.h"

#include <QList>

namespace execution_monitor_impl {

/// The calling thread's stack; with skip 0 the first frame is the caller of these functions.
class StackWalker
{
public:
    static QList<StackFrame> walkStack(int skip, int max);
    static QString dumpStack(int skip, int max);
};

} // namespace execution_monitor_impl
