#pragma once

#if defined(__SANITIZE_THREAD__)
#define ORLIMO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORLIMO_THREAD_SANITIZER 1
#endif
#endif

#if defined(ORLIMO_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

/// Marks for ThreadSanitizer builds; empty in every other build.
///
/// Qt is not built with the sanitizer, and its mutexes wait on futexes directly, so an ordering
/// that only Qt's internals make (a task handed to a pool thread under the pool's mutex) is
/// invisible to it. Our code marks both ends of such a hand-off on the same address: whatever
/// a thread did before release(a) happens before whatever another thread does after a later
/// acquire(a).
class ThreadSanitizer
{
public:
#if defined(ORLIMO_THREAD_SANITIZER)
    static constexpr bool IsActive = true;
    static void release(const void* address) { __tsan_release(const_cast<void*>(address)); }
    static void acquire(const void* address) { __tsan_acquire(const_cast<void*>(address)); }
#else
    static constexpr bool IsActive = false;
    static void release(const void*) { }
    static void acquire(const void*) { }
#endif
};
