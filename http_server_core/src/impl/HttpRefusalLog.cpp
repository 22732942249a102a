/*
 * Limits how many refusals are logged per time window, with one state for the process behind a
 * mutex. A window opens with the first refusal after the previous window has run out.
 */
#include "http_server_core/src/impl/HttpRefusalLog.h"

#include "foundation/prime/src/ThreadSanitizer.h"

#include <chrono>

namespace http_server_core_impl {

HttpRefusalLog& HttpRefusalLog::instance()
{
    static HttpRefusalLog log;
    return log;
}

qint64 HttpRefusalLog::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool HttpRefusalLog::admit(qint64 nowMs, qint64* notLogged)
{
    // Servers may run on threads of their own.
    const ThreadSanitizer::LockGuard lock(m_mutex);
    if (!m_isStarted || nowMs - m_windowStartMs >= WindowMs) {
        m_isStarted = true;
        m_windowStartMs = nowMs;
        m_loggedInWindow = 0;
    }
    // Of 25 refusals in one window, 10 are admitted and 15 counted; the first of the next window
    // reports those 15.
    if (m_loggedInWindow >= MaxLoggedPerWindow) {
        ++m_notLogged;
        return false;
    }
    ++m_loggedInWindow;
    *notLogged = m_notLogged;
    m_notLogged = 0;
    return true;
}

} // namespace http_server_core_impl
