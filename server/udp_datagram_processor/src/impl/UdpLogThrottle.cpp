/*
 * Writes a line when none was written within the interval and otherwise only counts the call; the
 * next written line carries that count.
 */
#include "server/udp_datagram_processor/src/impl/UdpLogThrottle.h"

#include <QDebug>

namespace udp_datagram_processor_impl {

UdpLogThrottle::UdpLogThrottle(qint64 intervalMillis)
    : m_intervalMillis(intervalMillis)
{ }

void UdpLogThrottle::log(QtMsgType type, const char* text)
{
    if (m_sinceLogged.isValid() && m_sinceLogged.elapsed() < m_intervalMillis) {
        ++m_suppressedCount;
        return;
    }
    // Restarted only for a written line, so held-back calls do not stretch the interval.
    m_sinceLogged.start();
    QDebug stream = type == QtCriticalMsg ? qCritical() : qWarning();
    stream.noquote() << QLatin1String(text);
    if (m_suppressedCount > 0) {
        stream << "(" << m_suppressedCount << "more since the previous one)";
    }
    m_suppressedCount = 0;
}

} // namespace udp_datagram_processor_impl
