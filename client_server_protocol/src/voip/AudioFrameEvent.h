#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/OldOrlimoAudioFrame.h"

namespace client_server_protocol {

/// An audio frame of the older form relayed to a listening client; travels in UDP datagrams
/// only.
class AudioFrameEvent : public NetworkMessage
{
public:
    AudioFrameEvent();
    AudioFrameEvent(
        long long senderUserId, int audioChannelId, const OldOrlimoAudioFrame& audioFrame);

    ArgList toArgs() const override;
    static AudioFrameEvent fromArgs(const ArgList& args);
    QString toString() const override;

    long long senderUserId() const { return m_senderUserId; }
    int audioChannelId() const { return m_audioChannelId; }
    const OldOrlimoAudioFrame& audioFrame() const { return m_audioFrame; }

private:
    qint64 m_senderUserId;
    qint32 m_audioChannelId;
    OldOrlimoAudioFrame m_audioFrame;
};

} // namespace client_server_protocol
