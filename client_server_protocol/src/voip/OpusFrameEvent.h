#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/OrlimoAudioFrame.h"

namespace client_server_protocol {

/// An Opus audio frame relayed to a listening client; travels in UDP datagrams
/// only.
class OpusFrameEvent : public NetworkMessage
{
public:
    OpusFrameEvent();
    OpusFrameEvent(long long senderUserId, int ssrc, const OrlimoAudioFrame& audioFrame);

    ArgList toArgs() const override;
    static OpusFrameEvent fromArgs(const ArgList& args);
    QString toString() const override;

    long long senderUserId() const { return m_senderUserId; }
    int ssrc() const { return m_ssrc; }
    const OrlimoAudioFrame& audioFrame() const { return m_audioFrame; }

private:
    qint64 m_senderUserId;
    qint32 m_ssrc;
    OrlimoAudioFrame m_audioFrame;
};

} // namespace client_server_protocol
