#pragma once

#if defined(__SANITIZE_THREAD__)
#define ORLIMO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORLIMO_THREAD_SANITIZER 1
#endif
#endif

#include <mutex>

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

    /// A std::lock_guard whose critical section is marked too, for every lock of ours on a
    /// standard mutex. The sanitizer misses a thread's pthread lock calls while Qt's event
    /// dispatch runs our code on that thread (seen on the main thread's posted calls), so that
    /// the order such a lock gives shows as a race; marks on the mutex's address, taken just
    /// after the lock and given just before the unlock, give it explicitly.
    template <typename Mutex> class LockGuard
    {
    public:
        explicit LockGuard(Mutex& mutex)
            : m_lock(mutex)
            , m_marked(&mutex)
        { }
        LockGuard(const LockGuard&) = delete;
        LockGuard& operator=(const LockGuard&) = delete;

    private:
        class Marked
        {
        public:
            explicit Marked(const void* mutex)
                : m_mutex(mutex)
            {
                acquire(mutex);
            }
            ~Marked() { release(m_mutex); }

        private:
            const void* m_mutex;
        };

        // In this order: locked, then marked; unmarked, then unlocked.
        std::lock_guard<Mutex> m_lock;
        Marked m_marked;
    };
};
