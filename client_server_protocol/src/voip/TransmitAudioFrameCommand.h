#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/OldOrlimoAudioFrame.h"

namespace client_server_protocol {

/// An audio frame of the older form from a speaking client; travels in UDP datagrams only.
class TransmitAudioFrameCommand : public NetworkMessage
{
public:
    TransmitAudioFrameCommand();
    explicit TransmitAudioFrameCommand(const OldOrlimoAudioFrame& audioFrame);

    ArgList toArgs() const override;
    static TransmitAudioFrameCommand fromArgs(const ArgList& args);
    QString toString() const override;

    const OldOrlimoAudioFrame& audioFrame() const { return m_audioFrame; }

private:
    OldOrlimoAudioFrame m_audioFrame;
};

} // namespace client_server_protocol
