/*
 * Rates a connection by scoring latency and jitter on separate scales and averaging the two.
 */
#include "model/sessions_health/src/PingScore.h"

#include "foundation/prime/src/ToStringHelper.h"

namespace {

constexpr int kLatencyScoreStep = 100;
constexpr int kJitterScoreStep = 10;

} // namespace

PingScore::PingScore(qint16 latencyInMillis, qint16 jitterInMillis)
    : m_latencyInMillis(latencyInMillis)
    , m_jitterInMillis(jitterInMillis)
{ }

int PingScore::calculateScore(int value, int step)
{
    // With a step of 100, 99 gives 5, 100 gives 4 and 399 gives 2. A negative value counts as
    // best.
    for (int k = 1; k <= 5; ++k) {
        if (value < k * step)
            return 6 - k;
    }
    return 1;
}

int PingScore::connectionQualityScore() const
{
    // Integer division rounds down: latency 250 scores 3, jitter 15 scores 4, and the result is 3.
    return (calculateScore(m_latencyInMillis, kLatencyScoreStep)
               + calculateScore(m_jitterInMillis, kJitterScoreStep))
        / 2;
}

QString PingScore::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_latencyInMillis"), m_latencyInMillis);
    helper.append(QStringLiteral("m_jitterInMillis"), m_jitterInMillis);
    return helper.toString();
}
