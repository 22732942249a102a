#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace udp_datagram_processor_impl {

/// Lets one line of a kind through per interval and counts the rest, so that datagrams anyone on
/// the network can send cannot fill the logs. The count of the held-back lines is reported with
/// the next line let through. One thread only.
class UdpLogThrottle
{
public:
    static constexpr qint64 DefaultIntervalMillis = 10000;

    explicit UdpLogThrottle(qint64 intervalMillis = DefaultIntervalMillis);

    /// Logs the text at the given severity when the interval since the previous logged line has
    /// passed (or nothing was logged yet); otherwise only counts it.
    void log(QtMsgType type, const char* text);

    qint64 suppressedCount() const { return m_suppressedCount; }

private:
    const qint64 m_intervalMillis;
    QElapsedTimer m_sinceLogged;
    qint64 m_suppressedCount = 0;
};

} // namespace udp_datagram_processor_impl
