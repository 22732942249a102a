/*
 * Declares the message that brings a scalable-video frame to a receiver together with the id
 * needed to confirm it. SvcVideoFrameEventConfirmationCommand has a field of the same name for
 * that id.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/video_frame/SvcVideoFrame.h"

namespace client_server_protocol {

/// A scalable-video frame relayed to one receiving session, numbered by that session's quality
/// manager.
class SvcVideoFrameEvent : public NetworkMessage
{
public:
    SvcVideoFrameEvent();
    SvcVideoFrameEvent(
        long long svcVideoFrameEventId, long long senderUserId, const SvcVideoFrame& svcVideoFrame);

    ArgList toArgs() const override;
    static SvcVideoFrameEvent fromArgs(const ArgList& args);
    QString toString() const override;

    long long svcVideoFrameEventId() const { return m_svcVideoFrameEventId; }
    long long senderUserId() const { return m_senderUserId; }
    // Returns a reference into the event; it is valid as long as the event lives.
    const SvcVideoFrame& svcVideoFrame() const { return m_svcVideoFrame; }

private:
    // Numbers the event for its receiving session, so it identifies a frame just within that
    // session.
    qint64 m_svcVideoFrameEventId;
    qint64 m_senderUserId;
    SvcVideoFrame m_svcVideoFrame;
};

} // namespace client_server_protocol
