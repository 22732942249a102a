#pragma once

#include <QList>

class OrlimoServer;
class UserSession;

namespace network_message_processor_impl {

/// The sessions that watch a streaming session's camera: sessions of the members of the rooms
/// it streams to that receive camera video from at least one of those rooms. The sender's own
/// session only with video echo on; his other sessions like anyone else's. Main thread only.
class CameraVideoReceivers
{
public:
    static QList<UserSession*> of(UserSession* senderSession, OrlimoServer* server);
};

} // namespace network_message_processor_impl
