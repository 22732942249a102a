#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/RoomPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Replaces the room-specific permissions of one room.
class SetSpecificRoomPermissionsRequest : public Request
{
public:
    SetSpecificRoomPermissionsRequest();
    SetSpecificRoomPermissionsRequest(
        int requestId, qint64 roomId, const RoomPermissions& specificRoomPermissions);
    ~SetSpecificRoomPermissionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetSpecificRoomPermissionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    const RoomPermissions& specificRoomPermissions() const { return m_specificRoomPermissions; }

private:
    qint64 m_roomId = 0;
    RoomPermissions m_specificRoomPermissions;
};

class SetSpecificRoomPermissionsResponse : public Response
{
public:
    SetSpecificRoomPermissionsResponse();
    SetSpecificRoomPermissionsResponse(int requestId, const ResponseError& error);
    ~SetSpecificRoomPermissionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetSpecificRoomPermissionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
