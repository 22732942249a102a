/*
 * Keeps a sliding window of confirmed frame events for one sender and turns it into two running
 * averages, confirmation lag and bitrate. The first full window seeds both averages from its whole
 * span; each later event blends in one sample and pushes out the oldest. Time comes through a
 * replaceable clock, which also drives expiry.
 */
#include "server/src/SvcVideoStreamData.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>

namespace {

constexpr double kNewSampleWeight = 0.05;
// The two weights add up to 1, so a steady input leaves the average where it is.
constexpr double kOldAverageWeight = 0.95;
// 1,024 bits divided by 8 bits per byte.
constexpr double kBytesPerKilobit = 128;

class SystemSvcVideoClock : public SvcVideoClock
{
public:
    SystemSvcVideoClock() { m_steady.start(); }
    qint64 steadyMillis() const override { return m_steady.elapsed(); }

private:
    QElapsedTimer m_steady;
};

} // namespace

// Ends in the override of the system clock, so a subclass that replaces only one of the two times
// still gets a working other one.
qint64 SvcVideoClock::steadyMillis() const { return system()->steadyMillis(); }

qint64 SvcVideoClock::utcMillis() const { return QDateTime::currentMSecsSinceEpoch(); }

const SvcVideoClock* SvcVideoClock::system()
{
    // Built on first use and then shared, so all users of the system clock measure from the same
    // start.
    static const SystemSvcVideoClock clock;
    return &clock;
}

SvcVideoStreamData::SvcVideoStreamData(const QByteArray& userSessionId, const SvcVideoClock* clock)
    : m_userSessionId(userSessionId)
    , m_clock(clock)
    , m_lastUseSteadyMillis(clock->steadyMillis())
{ }

bool SvcVideoStreamData::isExpired() const
{
    // An age of exactly ExpiryMillis still counts as valid.
    return m_clock->steadyMillis() - m_lastUseSteadyMillis > ExpiryMillis;
}

void SvcVideoStreamData::touch() { m_lastUseSteadyMillis = m_clock->steadyMillis(); }

void SvcVideoStreamData::reset()
{
    touch();
    m_window.clear();
    m_recommendedLayersCount = MaxLayersCount;
    m_frameIntervalDiffEMA = 0;
}

void SvcVideoStreamData::setRecommendedLayersCount(int count)
{
    m_recommendedLayersCount = std::clamp(count, 1, MaxLayersCount);
}

void SvcVideoStreamData::updateStatistics(const SvcVideoFrameEventData& confirmedEvent)
{
    m_window.append(confirmedEvent);
    // Reached once after construction or a reset: from then on the window grows to 33 and shrinks
    // back to 32 within one call.
    if (m_window.size() == WindowSize) {
        initStats();
    } else if (m_window.size() > WindowSize) {
        updateStats();
        m_window.removeFirst();
    }
}

void SvcVideoStreamData::initStats()
{
    const SvcVideoFrameEventData& first = m_window.constFirst();
    const SvcVideoFrameEventData& last = m_window.constLast();
    const double sendSpan = double(last.m_sentUtcMillis - first.m_sentUtcMillis);
    if (sendSpan <= 0)
        return;
    const double confirmSpan = double(last.m_confirmedUtcMillis - first.m_confirmedUtcMillis);
    double dataSize = 0;
    for (const SvcVideoFrameEventData& event : std::as_const(m_window))
        dataSize += event.m_dataSize;
    // Each span uses one clock only, so an offset between server and receiver cancels out. Sent
    // over 1000 ms and confirmed over 1100 ms gives 0.1.
    m_frameIntervalDiffEMA = (confirmSpan - sendSpan) / sendSpan;
    m_bitrate = (dataSize / kBytesPerKilobit) / (sendSpan / 1000);
}

void SvcVideoStreamData::updateStats()
{
    const SvcVideoFrameEventData& newest = m_window.constLast();
    const SvcVideoFrameEventData& previous = m_window.at(m_window.size() - 2);
    const double sendInterval = double(newest.m_sentUtcMillis - previous.m_sentUtcMillis);
    if (sendInterval <= 0)
        return;
    const double confirmInterval
        = double(newest.m_confirmedUtcMillis - previous.m_confirmedUtcMillis);
    // With an average of 0, frames sent 100 ms apart and confirmed 120 ms apart give a sample of
    // 0.2 and a new average of 0.01.
    m_frameIntervalDiffEMA = kNewSampleWeight * (confirmInterval - sendInterval) / sendInterval
        + kOldAverageWeight * m_frameIntervalDiffEMA;
    m_bitrate = kNewSampleWeight * (newest.m_dataSize / kBytesPerKilobit) / (sendInterval / 1000)
        + kOldAverageWeight * m_bitrate;
}
