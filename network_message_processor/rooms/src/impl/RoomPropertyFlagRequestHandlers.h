#pragma once

#include "client_server_protocol/src/room/SetAutoAddNewUsersToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfAddToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfRemoveFromRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

class Engine;
class RoomProperties;

namespace network_message_processor_impl {

/// One flag of a room's properties, read and written through the member functions given.
struct RoomPropertyFlag
{
    bool (RoomProperties::*get)() const;
    void (RoomProperties::*set)(bool);
};

/// Sets the flag of the room to the value; stores (and so announces) the room only when the
/// value changes. An unknown room is logged and named in the returned error.
client_server_protocol::ResponseError setRoomPropertyFlag(
    Engine* engine, qint64 roomId, const RoomPropertyFlag& flag, bool value);

/// Whether users who join the organisation later become members of the room.
class SetAutoAddNewUsersToRoomRequestHandler : public RequestHandler
{
public:
    explicit SetAutoAddNewUsersToRoomRequestHandler(
        const client_server_protocol::SetAutoAddNewUsersToRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetAutoAddNewUsersToRoomRequest m_request;
};

/// Whether users may join the room by themselves.
class SetCanUsersSelfAddToRoomRequestHandler : public RequestHandler
{
public:
    explicit SetCanUsersSelfAddToRoomRequestHandler(
        const client_server_protocol::SetCanUsersSelfAddToRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetCanUsersSelfAddToRoomRequest m_request;
};

/// Whether members may leave the room by themselves.
class SetCanUsersSelfRemoveFromRoomRequestHandler : public RequestHandler
{
public:
    explicit SetCanUsersSelfRemoveFromRoomRequestHandler(
        const client_server_protocol::SetCanUsersSelfRemoveFromRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetCanUsersSelfRemoveFromRoomRequest m_request;
};

} // namespace network_message_processor_impl
