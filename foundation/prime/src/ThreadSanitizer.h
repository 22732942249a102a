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

    /// Marks a critical section of a standard mutex, held for the scope's life: declared just
    /// after the lock is taken. The sanitizer misses a thread's pthread lock calls while Qt's
    /// event dispatch runs our code on that thread (seen on the main thread's posted calls), so
    /// that the order such a lock gives shows as a race; the marks on the mutex's address give
    /// it explicitly.
    class MutexScope
    {
    public:
        explicit MutexScope(const void* mutex)
            : m_mutex(mutex)
        {
            acquire(mutex);
        }
        ~MutexScope() { release(m_mutex); }
        MutexScope(const MutexScope&) = delete;
        MutexScope& operator=(const MutexScope&) = delete;

    private:
        const void* m_mutex;
    };
};
