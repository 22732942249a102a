/*
 * Adapts the number of video layers forwarded per sender to how the receiving client keeps up.
 * Building an event trims the frame to the stream's recommended layer count and records it as
 * unconfirmed. The client's confirmation takes that record out, updates the stream's statistics,
 * and then lowers or raises the count of one stream by one layer. Records that stay unconfirmed
 * too long are dropped, and too many of them count as congestion. Spacing between adjustments uses
 * the steady clock, the age of records the UTC clock.
 */
#include "server/src/SvcVideoQualityManager.h"

#include "client_server_protocol/src/video/SvcVideoFrameEvent.h"
#include "client_server_protocol/src/video/SvcVideoFrameEventConfirmationCommand.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "model/media_attachments/src/video_frame/SvcVideoFrame.h"
#include "server/src/UserSession.h"

namespace {

// Both are compared with <=, so a decrease is possible from 2500 ms after the last one and an
// increase from 20000 ms.
constexpr qint64 kDecreaseSpacingMillis = 2499;
constexpr qint64 kIncreaseSpacingMillis = 19999;

} // namespace

SvcVideoQualityManager::SvcVideoQualityManager(QObject* parent)
    : QObject(parent)
    , m_clock(SvcVideoClock::system())
{
    m_cleanupTimer = new GreenTimer(this);
    m_cleanupTimer->setInterval(CleanupIntervalMillis);
    connect(m_cleanupTimer, &GreenTimer::timeout, this,
        &SvcVideoQualityManager::removeInvalidVideoStreams);
    // Sets the three time marks to now, so the first decrease comes 2.5 seconds after construction
    // at the earliest and the first increase after 20 seconds.
    setClock(m_clock);
}

// The clock is kept by pointer and has to stay alive. Streams are handed the clock when they are
// created, so set it before the first frame.
void SvcVideoQualityManager::setClock(const SvcVideoClock* clock)
{
    m_clock = clock;
    m_lastDecreaseSteadyMillis = m_clock->steadyMillis();
    m_lastIncreaseSteadyMillis = m_clock->steadyMillis();
    m_lastCongestionSteadyMillis = m_clock->steadyMillis();
}

// When too many events are unconfirmed the frame is dropped and *event stays as the caller passed
// it, so the caller has to recognise that state and send nothing.
void SvcVideoQualityManager::makeVideoFrameEvent(const UserSession* senderSession,
    const SvcVideoFrame& frame, client_server_protocol::SvcVideoFrameEvent* event)
{
    SvcVideoStreamData& stream = getOrCreateVideoStreamData(senderSession);
    // Must come before the limit check: otherwise confirmations that never arrive would fill the
    // list and block frames for good.
    forgetStaleUnconfirmedFrameEvents();
    if (m_unconfirmedFrameEvents.size() >= MaxUnconfirmedFrameEvents) {
        decreaseQuality();
        return;
    }
    const QList<SvcVideoFrameLayer> layers = frame.layers();
    // Keeps the recommendation down to what the sender delivers, so that the next decrease has an
    // effect. With 3 recommended and a frame of 2 layers it becomes 2, and a decrease then gives
    // 1; from 3 it would give 2 and remove nothing.
    if (layers.size() < stream.recommendedLayersCount())
        stream.setRecommendedLayersCount(int(layers.size()));
    // The forwarded layers share their encoded data with the received ones.
    const QList<SvcVideoFrameLayer> forwarded = layers.mid(0, stream.recommendedLayersCount());
    qint32 dataSize = 0;
    for (const SvcVideoFrameLayer& layer : forwarded)
        dataSize += qint32(layer.data().size());

    SvcVideoFrameEventData sent;
    sent.m_sendingUserSessionId = senderSession->userSessionId();
    sent.m_frameEventId = m_nextFrameEventId++;
    sent.m_sentUtcMillis = m_clock->utcMillis();
    sent.m_dataSize = dataSize;
    m_unconfirmedFrameEvents.append(sent);

    *event = client_server_protocol::SvcVideoFrameEvent(sent.m_frameEventId,
        senderSession->userId(),
        SvcVideoFrame(frame.sequenceNumber(), frame.isKeyFrame(), forwarded, frame.originalSize()));
}

void SvcVideoQualityManager::onVideoFrameConfirmation(
    const client_server_protocol::SvcVideoFrameEventConfirmationCommand& command)
{
    forgetStaleUnconfirmedFrameEvents();
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_unconfirmedFrameEvents.size(); ++i) {
        if (m_unconfirmedFrameEvents.at(i).m_frameEventId == command.svcVideoFrameEventId()) {
            index = i;
            break;
        }
    }
    // An unknown id is normal here: the event was already confirmed or has been dropped as stale.
    if (index < 0)
        return;
    SvcVideoFrameEventData confirmed = m_unconfirmedFrameEvents.takeAt(index);
    // This time is from the client's clock while the sending time is from the server's, so a plain
    // difference of the two includes the offset between the clocks.
    confirmed.m_confirmedUtcMillis = command.clientUtcTimestampInMillis();

    SvcVideoStreamData* stream = findVideoStreamData(confirmed.m_sendingUserSessionId);
    if (!stream)
        return;
    stream->updateStatistics(confirmed);

    bool isCongested = false;
    // One congested stream is enough. The cut then falls on the stream with the most layers, which
    // need not be the congested one.
    for (const SvcVideoStreamData& each : std::as_const(m_videoStreams)) {
        if (each.isValid() && each.frameIntervalDiffEMA() > CongestionThreshold) {
            isCongested = true;
            break;
        }
    }
    if (isCongested)
        decreaseQuality();
    else
        increaseQuality();
}

// The reference points into m_videoStreams and holds only until a stream is added or removed. A
// stream that expired but was not yet cleaned up is reset and starts afresh; a live one has its
// lifetime renewed.
SvcVideoStreamData& SvcVideoQualityManager::getOrCreateVideoStreamData(
    const UserSession* senderSession)
{
    SvcVideoStreamData* stream = findVideoStreamData(senderSession->userSessionId());
    if (!stream) {
        m_videoStreams.append(SvcVideoStreamData(senderSession->userSessionId(), m_clock));
        stream = &m_videoStreams.last();
    }
    if (stream->isExpired())
        stream->reset();
    else
        stream->touch();
    if (!m_cleanupTimer->isActive())
        m_cleanupTimer->start();
    return *stream;
}

SvcVideoStreamData* SvcVideoQualityManager::findVideoStreamData(const QByteArray& userSessionId)
{
    for (SvcVideoStreamData& stream : m_videoStreams) {
        if (stream.isValid() && stream.userSessionId() == userSessionId)
            return &stream;
    }
    return nullptr;
}

void SvcVideoQualityManager::decreaseQuality()
{
    // Noted before the spacing check, so that congestion too soon for another cut still holds back
    // increases.
    m_lastCongestionSteadyMillis = m_clock->steadyMillis();
    if (millisSince(m_lastDecreaseSteadyMillis) <= kDecreaseSpacingMillis)
        return;
    SvcVideoStreamData* richest = nullptr;
    for (SvcVideoStreamData& stream : m_videoStreams) {
        if (stream.isValid()
            && (!richest || stream.recommendedLayersCount() > richest->recommendedLayersCount())) {
            richest = &stream;
        }
    }
    // The last layer is never taken away, so the video goes on at its lowest quality. The time
    // mark below moves only on a real cut.
    if (!richest || richest->recommendedLayersCount() <= 1)
        return;
    richest->setRecommendedLayersCount(richest->recommendedLayersCount() - 1);
    m_lastDecreaseSteadyMillis = m_clock->steadyMillis();
}

// Waits for 20 seconds both without an increase and without congestion. After congestion at 0 ms
// the next layer can come at 20000 ms and another at 40000 ms, each to the stream with the fewest
// layers; among equals the first in the list wins.
void SvcVideoQualityManager::increaseQuality()
{
    if (millisSince(m_lastIncreaseSteadyMillis) <= kIncreaseSpacingMillis
        || millisSince(m_lastCongestionSteadyMillis) <= kIncreaseSpacingMillis) {
        return;
    }
    SvcVideoStreamData* poorest = nullptr;
    for (SvcVideoStreamData& stream : m_videoStreams) {
        if (stream.isValid()
            && (!poorest || stream.recommendedLayersCount() < poorest->recommendedLayersCount())) {
            poorest = &stream;
        }
    }
    if (!poorest || poorest->recommendedLayersCount() >= SvcVideoStreamData::MaxLayersCount)
        return;
    poorest->setRecommendedLayersCount(poorest->recommendedLayersCount() + 1);
    m_lastIncreaseSteadyMillis = m_clock->steadyMillis();
}

void SvcVideoQualityManager::removeInvalidVideoStreams()
{
    m_videoStreams.removeIf([](const SvcVideoStreamData& stream) { return stream.isExpired(); });
    forgetStaleUnconfirmedFrameEvents();
    // The timer runs only while there are streams; the next frame starts it again through
    // getOrCreateVideoStreamData.
    if (m_videoStreams.isEmpty())
        m_cleanupTimer->stop();
}

void SvcVideoQualityManager::forgetStaleUnconfirmedFrameEvents()
{
    // Built in order, so the stale ones lead the list.
    const qint64 now = m_clock->utcMillis();
    qsizetype stale = 0;
    // An event exactly as old as the lifetime is still kept. The scan stops at the first one young
    // enough, and the stale ones are removed in one go.
    while (stale < m_unconfirmedFrameEvents.size()
        && now - m_unconfirmedFrameEvents.at(stale).m_sentUtcMillis
            > UnconfirmedFrameEventLifetimeMillis) {
        ++stale;
    }
    if (stale > 0)
        m_unconfirmedFrameEvents.remove(0, stale);
}

qint64 SvcVideoQualityManager::millisSince(qint64 steadyMillis) const
{
    return m_clock->steadyMillis() - steadyMillis;
}
