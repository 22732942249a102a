#include "foundation/execution_monitor/src/impl/StackWalkerImplUnix.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace execution_monitor_impl {

namespace {

QString demangled(const char* symbolName)
{
    int status = -1;
    char* text = abi::__cxa_demangle(symbolName, nullptr, nullptr, &status);
    QString result = status == 0 && text ? QString::fromUtf8(text) : QString::fromUtf8(symbolName);
    std::free(text);
    return result;
}

QString moduleBaseName(const char* fileName)
{
    const QString name = QString::fromUtf8(fileName);
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : name.mid(slash + 1);
}

} // namespace

__attribute__((noinline)) QList<StackFrame> StackWalkerImplUnix::walk(int skip, int max)
{
    QList<StackFrame> frames;
    if (max <= 0)
        return frames;
    const int capacity = std::min(max, MaxCapturedFrames);
    std::vector<void*> buffer(static_cast<size_t>(capacity), nullptr);
    const int count = backtrace(buffer.data(), capacity);
    for (int i = std::max(skip, 0); i < count; ++i) {
        void* address = buffer[static_cast<size_t>(i)];
        QString functionName;
        QString moduleName;
        Dl_info info {};
        if (dladdr(address, &info) != 0) {
            if (info.dli_sname)
                functionName = demangled(info.dli_sname);
            if (info.dli_fname)
                moduleName = moduleBaseName(info.dli_fname);
        }
        frames.append(StackFrame(address, functionName, moduleName, QString(), 0));
    }
    return frames;
}

} // namespace execution_monitor_impl
