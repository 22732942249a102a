#pragma once

#include "client_server_protocol/src/user_to_room_relation/SetPublicRoomModeratorRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomArchivedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomNotificationsMutedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomPinnedRequest.h"
#include "network_message_processor/src/RequestHandler.h"

#include <functional>

class Engine;
class UserToRoomRelationProperties;

namespace network_message_processor_impl {

/// Changes the stored membership of the user in the room as the call says and writes it back,
/// also when nothing changed (the members then resync all the same). A missing membership
/// changes nothing and is named in the returned error.
client_server_protocol::ResponseError changeMembership(Engine* engine, qint64 userId, qint64 roomId,
    const std::function<void(UserToRoomRelationProperties&)>& change);

/// Grants or takes the moderator role of a member of a public room.
class SetPublicRoomModeratorRequestHandler : public RequestHandler
{
public:
    explicit SetPublicRoomModeratorRequestHandler(
        const client_server_protocol::SetPublicRoomModeratorRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetPublicRoomModeratorRequest m_request;
};

/// Archives or restores a room for the requester; either way the room is no longer pinned.
class SetRoomArchivedRequestHandler : public RequestHandler
{
public:
    explicit SetRoomArchivedRequestHandler(
        const client_server_protocol::SetRoomArchivedRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetRoomArchivedRequest m_request;
};

/// Pins or unpins a room for the requester; either way the room is no longer archived.
class SetRoomPinnedRequestHandler : public RequestHandler
{
public:
    explicit SetRoomPinnedRequestHandler(
        const client_server_protocol::SetRoomPinnedRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetRoomPinnedRequest m_request;
};

/// Mutes or unmutes a room's notifications for the requester.
class SetRoomNotificationsMutedRequestHandler : public RequestHandler
{
public:
    explicit SetRoomNotificationsMutedRequestHandler(
        const client_server_protocol::SetRoomNotificationsMutedRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetRoomNotificationsMutedRequest m_request;
};

} // namespace network_message_processor_impl
