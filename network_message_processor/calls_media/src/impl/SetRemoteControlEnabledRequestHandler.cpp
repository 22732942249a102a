/*
 * Stores who may control the requester's screen in a room: the requester's membership is checked,
 * the named users are reduced to members, and the result is handed to the access keeper of the
 * requester's session.
 */
#include "network_message_processor/calls_media/src/impl/SetRemoteControlEnabledRequestHandler.h"

#include "network_message_processor/calls_media/src/impl/RoomMembership.h"
#include "server/src/RemoteControlAccessKeeper.h"
#include "server/src/UserSession.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetRemoteControlEnabledRequestHandler::SetRemoteControlEnabledRequestHandler(
    const SetRemoteControlEnabledRequest& request)
    : m_request(request)
{ }

Response* SetRemoteControlEnabledRequestHandler::handle()
{
    const qint64 roomId = m_request.roomId();
    if (!RoomMembership::isMember(server(), userId(), roomId)) {
        return new SetRemoteControlEnabledResponse(
            m_request.requestId(), ResponseError(RoomMembership::requesterIsNotAMemberText()));
    }
    if (UserSession* session = findRequesterSession()) {
        // If users 4, 7 and 9 are named and only 4 and 9 are members, {4, 9} is stored.
        FlatSet<qint64> memberUserIds;
        for (const qint64 enabledUserId : m_request.enabledUserIds()) {
            if (RoomMembership::isMember(server(), enabledUserId, roomId))
                memberUserIds.insert(enabledUserId);
        }
        // This runs even for an empty set, since that is how a grant is withdrawn. Naming only
        // outsiders therefore withdraws it as well.
        session->remoteControlAccessKeeper()->setRemoteControlEnabled(roomId, memberUserIds);
    }
    return new SetRemoteControlEnabledResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
