#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

/// Where the scalable-video bookkeeping takes its time from: a steady clock for its spacing and
/// expiry rules and the UTC clock for the sent times of frame events. Tests put in a clock of
/// their own to step through seconds without waiting.
class SvcVideoClock
{
public:
    virtual ~SvcVideoClock() = default;
    /// Milliseconds of a clock that never jumps; only differences mean anything.
    virtual qint64 steadyMillis() const;
    virtual qint64 utcMillis() const;

    /// The process's clocks; lives as long as the process.
    static const SvcVideoClock* system();
};

/// One frame event sent to the receiver and awaiting, or just given, its confirmation.
struct SvcVideoFrameEventData
{
    QByteArray m_sendingUserSessionId;
    qint64 m_frameEventId = 0;
    /// Server UTC milliseconds when the event was built.
    qint64 m_sentUtcMillis = 0;
    /// The receiver's UTC milliseconds from its confirmation; 0 until confirmed.
    qint64 m_confirmedUtcMillis = 0;
    /// Bytes of encoded data in the forwarded layers.
    qint32 m_dataSize = 0;
};

/// One sending session as one receiver sees it: how many layers to forward, and the averages
/// over the receiver's confirmations that decide it.
class SvcVideoStreamData
{
public:
    static constexpr qint64 ExpiryMillis = 10000;
    static constexpr int WindowSize = 32;
    static constexpr int MaxLayersCount = 3;

    explicit SvcVideoStreamData(
        const QByteArray& userSessionId, const SvcVideoClock* clock = SvcVideoClock::system());

    const QByteArray& userSessionId() const { return m_userSessionId; }
    /// Unused for more than ExpiryMillis.
    bool isExpired() const;
    bool isValid() const { return !isExpired(); }
    void touch();
    /// Starts over as new, except that the bitrate stays.
    void reset();

    int recommendedLayersCount() const { return m_recommendedLayersCount; }
    /// Clamped to 1..MaxLayersCount.
    void setRecommendedLayersCount(int count);

    /// How much later than sent the frames reach the receiver, relative to the sending interval.
    double frameIntervalDiffEMA() const { return m_frameIntervalDiffEMA; }
    /// Kilobits (1,024 bits) per second forwarded.
    double bitrate() const { return m_bitrate; }
    bool isStatisticsReady() const { return m_window.size() >= WindowSize; }

    /// Takes a confirmed event into the window. A sample whose send span or send interval is
    /// not positive (frames stamped in the same millisecond, or confirmed out of order) has no
    /// rate to compare, so it leaves both averages as they were.
    void updateStatistics(const SvcVideoFrameEventData& confirmedEvent);

private:
    void initStats();
    void updateStats();

    QByteArray m_userSessionId;
    const SvcVideoClock* m_clock;
    qint64 m_lastUseSteadyMillis = 0;
    QList<SvcVideoFrameEventData> m_window;
    double m_frameIntervalDiffEMA = 0;
    double m_bitrate = 0;
    int m_recommendedLayersCount = MaxLayersCount;
};
