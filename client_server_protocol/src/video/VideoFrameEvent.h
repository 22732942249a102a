/*
 * Declares the event that passes an OrlimoVideoFrame on with its sender's user id, and no request
 * id or event number.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/video_frame/OrlimoVideoFrame.h"

namespace client_server_protocol {

/// A camera video frame relayed to a receiving session.
class VideoFrameEvent : public NetworkMessage
{
public:
    VideoFrameEvent();
    VideoFrameEvent(long long senderUserId, const OrlimoVideoFrame& videoFrame);

    ArgList toArgs() const override;
    static VideoFrameEvent fromArgs(const ArgList& args);
    QString toString() const override;

    long long senderUserId() const { return m_senderUserId; }
    // Valid while the event exists; copy the frame to keep it longer.
    const OrlimoVideoFrame& videoFrame() const { return m_videoFrame; }

private:
    qint64 m_senderUserId;
    OrlimoVideoFrame m_videoFrame;
};

} // namespace client_server_protocol
