#pragma once

#include "server/src/SvcVideoStreamData.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QtGlobal>

class GreenTimer;
class SvcVideoFrame;
class UserSession;

namespace client_server_protocol {
class SvcVideoFrameEvent;
class SvcVideoFrameEventConfirmationCommand;
} // namespace client_server_protocol

/// For one receiving session: how many layers of each watched sender's scalable video to
/// forward. Congestion seen in the receiver's confirmations takes a layer from the stream that
/// has the most (at most one step per 2.5 s); calm on all streams gives one to the stream that
/// has the fewest (at most one step per 20 s, and none within 20 s of congestion).
///
/// A child of its session; main thread only. Its memory stays bounded: at most 40 frame events
/// await confirmation, and one the receiver has not confirmed within 10 s is forgotten.
class SvcVideoQualityManager : public QObject
{
public:
    static constexpr int MaxUnconfirmedFrameEvents = 40;
    static constexpr qint64 UnconfirmedFrameEventLifetimeMillis = 10000;
    static constexpr qint64 CleanupIntervalMillis = 30000;
    static constexpr double CongestionThreshold = 0.08;

    explicit SvcVideoQualityManager(QObject* parent);

    /// Fills the event with the frame cut to this receiver's layers from that sender, or
    /// leaves it untouched when the receiver must get nothing of this frame.
    void makeVideoFrameEvent(const UserSession* senderSession, const SvcVideoFrame& frame,
        client_server_protocol::SvcVideoFrameEvent* event);
    void onVideoFrameConfirmation(
        const client_server_protocol::SvcVideoFrameEventConfirmationCommand& command);

    /// Replaces the clock and restarts the spacing timers on it; before the first frame.
    void setClock(const SvcVideoClock* clock);
    int unconfirmedFrameEventCount() const { return int(m_unconfirmedFrameEvents.size()); }

private:
    SvcVideoStreamData& getOrCreateVideoStreamData(const UserSession* senderSession);
    SvcVideoStreamData* findVideoStreamData(const QByteArray& userSessionId);
    void decreaseQuality();
    void increaseQuality();
    void removeInvalidVideoStreams();
    void forgetStaleUnconfirmedFrameEvents();
    qint64 millisSince(qint64 steadyMillis) const;

    const SvcVideoClock* m_clock;
    qint64 m_nextFrameEventId = 1;
    QList<SvcVideoFrameEventData> m_unconfirmedFrameEvents;
    QList<SvcVideoStreamData> m_videoStreams;
    qint64 m_lastDecreaseSteadyMillis = 0;
    qint64 m_lastIncreaseSteadyMillis = 0;
    qint64 m_lastCongestionSteadyMillis = 0;
    GreenTimer* m_cleanupTimer = nullptr;
};
