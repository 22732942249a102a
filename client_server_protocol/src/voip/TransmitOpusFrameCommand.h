#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/OrlimoAudioFrame.h"

namespace client_server_protocol {

/// An Opus audio frame from a speaking client for one room (-1: every room it streams audio
/// to); travels in UDP datagrams only.
class TransmitOpusFrameCommand : public NetworkMessage
{
public:
    TransmitOpusFrameCommand();
    TransmitOpusFrameCommand(long long roomId, const OrlimoAudioFrame& audioFrame);

    ArgList toArgs() const override;
    static TransmitOpusFrameCommand fromArgs(const ArgList& args);
    QString toString() const override;

    long long roomId() const { return m_roomId; }
    const OrlimoAudioFrame& audioFrame() const { return m_audioFrame; }

private:
    qint64 m_roomId;
    OrlimoAudioFrame m_audioFrame;
};

} // namespace client_server_protocol
