#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Asks the screen publisher's clients for a key frame of the room's shared screen.
class KeyFrameForScreenSharingRequiredEvent : public NetworkMessage
{
public:
    KeyFrameForScreenSharingRequiredEvent();
    explicit KeyFrameForScreenSharingRequiredEvent(long long roomId);

    ArgList toArgs() const override;
    static KeyFrameForScreenSharingRequiredEvent fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }

private:
    qint64 m_roomId;
};

} // namespace client_server_protocol
