#include "foundation/execution_monitor/src/impl/StackWalkerImplUnix.h"

#include "foundation/prime/src/ThreadSanitizer.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORLIMO_SANITIZER_RUNTIME 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLIMO_SANITIZER_RUNTIME 1
#endif
#endif
#if defined(ORLIMO_THREAD_SANITIZER)
#define ORLIMO_SANITIZER_RUNTIME 1
#endif
#if defined(ORLIMO_SANITIZER_RUNTIME)
#include <sanitizer/common_interface_defs.h>
#endif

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

// The load address of the shared library that holds a sanitizer's runtime (thread or address
// sanitizer), whose frames (its backtrace() interceptor, its signal dispatch) are not the
// program's; null in other builds, and when the runtime is linked into this module itself.
const void* sanitizerRuntimeBase()
{
#if defined(ORLIMO_SANITIZER_RUNTIME)
    Dl_info runtime {};
    Dl_info own {};
    if (dladdr(reinterpret_cast<const void*>(&__sanitizer_print_stack_trace), &runtime) == 0
        || dladdr(reinterpret_cast<const void*>(&sanitizerRuntimeBase), &own) == 0
        || runtime.dli_fbase == own.dli_fbase)
        return nullptr;
    return runtime.dli_fbase;
#else
    return nullptr;
#endif
}

} // namespace

__attribute__((noinline)) QList<StackFrame> StackWalkerImplUnix::walk(int skip, int max)
{
    QList<StackFrame> frames;
    if (max <= 0)
        return frames;
    const int capacity = std::min(max, MaxCapturedFrames);
    // Under a sanitizer its runtime's frames (the backtrace() interceptor on top, the signal
    // dispatch between a handler and the interrupted code) are left out and not counted, so
    // that skip and max mean what they mean in any other build.
    const void* runtimeBase = sanitizerRuntimeBase();
    const int room = runtimeBase ? capacity + SanitizerRuntimeFrameRoom : capacity;
    std::vector<void*> buffer(static_cast<size_t>(room), nullptr);
    const int count = backtrace(buffer.data(), room);
    int kept = 0;
    for (int i = 0; i < count && kept < capacity; ++i) {
        void* address = buffer[static_cast<size_t>(i)];
        Dl_info info {};
        const bool found = dladdr(address, &info) != 0;
        if (found && runtimeBase && info.dli_fbase == runtimeBase)
            continue;
        if (kept++ < skip)
            continue;
        QString functionName;
        QString moduleName;
        if (found) {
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
