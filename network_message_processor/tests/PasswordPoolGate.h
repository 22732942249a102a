#pragma once

// Occupies every thread of a password pool until opened, so that password work submitted
// meanwhile waits for it: a test decides when a handler's stretch may run.

#include "engine/src/PasswordWorkPool.h"

#include <QObject>
#include <QSemaphore>

#include <memory>

namespace network_message_processor_test {

class PasswordPoolGate
{
public:
    explicit PasswordPoolGate(PasswordWorkPool* pool)
        : m_threadCount(pool->threadCount())
    {
        for (int i = 0; i < m_threadCount; ++i) {
            pool->submit(
                &m_context,
                [started = m_started, gate = m_gate] {
                    started->release();
                    gate->acquire();
                    return 0;
                },
                [](int) {});
        }
        // The jobs start on the pool's threads without the event loop.
        m_isClosed = m_started->tryAcquire(m_threadCount, kStartTimeoutMs);
    }
    ~PasswordPoolGate() { open(); }

    /// Whether every thread of the pool is held.
    bool isClosed() const { return m_isClosed; }
    void open()
    {
        if (m_isOpen)
            return;
        m_isOpen = true;
        m_gate->release(m_threadCount);
    }

private:
    static constexpr int kStartTimeoutMs = 10000;

    const int m_threadCount;
    QObject m_context;
    std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_isClosed = false;
    bool m_isOpen = false;
};

} // namespace network_message_processor_test
