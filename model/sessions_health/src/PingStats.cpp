/*
 * Keeps a list of round-trip times and works out latency, jitter and score from it on each call;
 * nothing is cached, so a change to the list shows at once.
 */
#include "model/sessions_health/src/PingStats.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <cstdlib>

namespace {

constexpr qsizetype kWindowSize = 64;

} // namespace

PingStats::PingStats(const QList<qint16>& roundTripTimesInMillis)
    : m_roundTripTimesInMillis(roundTripTimesInMillis)
{ }

void PingStats::appendRoundTripTimeInMillis(qint16 roundTripTimeInMillis)
{
    m_roundTripTimesInMillis.append(roundTripTimeInMillis);
    // A loop, because the constructor may have taken a longer list: 70 times plus this one make
    // 71, and seven are dropped.
    while (m_roundTripTimesInMillis.size() > kWindowSize)
        m_roundTripTimesInMillis.removeFirst();
}

void PingStats::clear() { m_roundTripTimesInMillis.clear(); }

QList<qint16> PingStats::tail(qint64 n) const
{
    if (n <= 0)
        return {};
    // Also keeps the start index below from going negative. For 10, 20, 30 and n = 2 it is 1,
    // giving 20, 30.
    if (n >= m_roundTripTimesInMillis.size())
        return m_roundTripTimesInMillis;
    return m_roundTripTimesInMillis.mid(m_roundTripTimesInMillis.size() - n);
}

qint16 PingStats::latencyInMillis() const
{
    if (m_roundTripTimesInMillis.isEmpty())
        return 0;
    // A full window can add up to 64 * 32767 = 2097088, far beyond a qint16.
    qint32 sum = 0;
    for (const qint16 time : m_roundTripTimesInMillis)
        sum += time;
    return static_cast<qint16>(sum / static_cast<qint32>(m_roundTripTimesInMillis.size()));
}

qint16 PingStats::jitterInMillis() const
{
    if (m_roundTripTimesInMillis.size() < 2)
        return 0;
    // The mean step between neighbours, so order matters: 100, 120, 90 gives (20 + 30) / 2 = 25.
    qint32 sum = 0;
    for (qsizetype i = 1; i < m_roundTripTimesInMillis.size(); ++i)
        sum += std::abs(m_roundTripTimesInMillis.at(i) - m_roundTripTimesInMillis.at(i - 1));
    return static_cast<qint16>(sum / static_cast<qint32>(m_roundTripTimesInMillis.size() - 1));
}

PingScore PingStats::pingScore() const { return PingScore(latencyInMillis(), jitterInMillis()); }

QString PingStats::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_roundTripTimesInMillis"), m_roundTripTimesInMillis);
    helper.append(QStringLiteral("jitterInMillis()"), jitterInMillis());
    helper.append(QStringLiteral("pingScore"), pingScore().toString());
    return helper.toString();
}
