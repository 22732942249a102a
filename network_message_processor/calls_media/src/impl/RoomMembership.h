#pragma once

#include <QString>
#include <QtGlobal>

class OrlimoServer;

namespace network_message_processor_impl {

/// Calls and shared media stay among the members of a room: these are the look-ups the call
/// and media handlers use to hold to that. Main thread only.
class RoomMembership
{
public:
    /// True when the user is a member of the room, as the engine knows it now.
    static bool isMember(OrlimoServer* server, qint64 userId, qint64 roomId);
    /// The refusal a requester outside the room is answered with.
    static QString requesterIsNotAMemberText();
};

} // namespace network_message_processor_impl
