#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"

namespace client_server_protocol {

/// The rooms asked for with the memberships in them. Carries no ResponseError on the wire.
class RoomsByRoomIdsResponse : public Response
{
public:
    RoomsByRoomIdsResponse();
    RoomsByRoomIdsResponse(
        int requestId, const RoomSet& rooms, const UserToRoomRelationSet& userToRoomRelations);
    ~RoomsByRoomIdsResponse() override;

    const RoomSet& rooms() const { return m_rooms; }
    const UserToRoomRelationSet& userToRoomRelations() const { return m_userToRoomRelations; }

    ArgList toArgs() const override;
    QString toString() const override;

    static RoomsByRoomIdsResponse fromArgs(const ArgList& args);

private:
    RoomSet m_rooms;
    UserToRoomRelationSet m_userToRoomRelations;
};

} // namespace client_server_protocol
