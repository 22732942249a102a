#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Tells the members of a room that a user stopped sharing the screen there.
class ScreenSharingFinishedEvent : public NetworkMessage
{
public:
    ScreenSharingFinishedEvent();
    ScreenSharingFinishedEvent(long long roomId, long long screenPublisherUserId);

    ArgList toArgs() const override;
    static ScreenSharingFinishedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    qint64 screenPublisherUserId() const { return m_screenPublisherUserId; }

private:
    qint64 m_roomId;
    qint64 m_screenPublisherUserId;
};

} // namespace client_server_protocol
