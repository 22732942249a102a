#pragma once

#include <QtGlobal>

#include <mutex>

namespace http_server_core_impl {

/// How often refused requests are logged, for the whole process: a peer that sends refused
/// requests as fast as it can fills no log. Within the rate each refusal writes its lines; past
/// it a refusal is counted, and the next one written says how many were not.
class HttpRefusalLog
{
public:
    /// Refusals logged per window (10 per 10 s): a handful of lines a second at most, enough to
    /// see what is refused and from where.
    static constexpr int MaxLoggedPerWindow = 10;
    static constexpr qint64 WindowMs = 10000;

    /// The log of every server of the process.
    static HttpRefusalLog& instance();
    /// The steady clock's time, as `admit` takes it.
    static qint64 nowMs();

    /// Whether the refusal at `nowMs` (a steady clock's milliseconds) is written; when it is,
    /// `notLogged` is the count of refusals not written since the last one that was.
    bool admit(qint64 nowMs, qint64* notLogged);

private:
    std::mutex m_mutex;
    qint64 m_windowStartMs = 0;
    int m_loggedInWindow = 0;
    qint64 m_notLogged = 0;
    bool m_isStarted = false;
};

} // namespace http_server_core_impl
