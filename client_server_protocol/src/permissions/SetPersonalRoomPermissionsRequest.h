#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/RoomPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Replaces the personal permissions of one user in one room. The wire takes the user id first,
/// the log form the room id.
class SetPersonalRoomPermissionsRequest : public Request
{
public:
    SetPersonalRoomPermissionsRequest();
    SetPersonalRoomPermissionsRequest(int requestId, qint64 userId, qint64 roomId,
        const RoomPermissions& personalRoomPermissions);
    ~SetPersonalRoomPermissionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetPersonalRoomPermissionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    const RoomPermissions& personalRoomPermissions() const { return m_personalRoomPermissions; }

private:
    qint64 m_userId = 0;
    qint64 m_roomId = 0;
    RoomPermissions m_personalRoomPermissions;
};

class SetPersonalRoomPermissionsResponse : public Response
{
public:
    SetPersonalRoomPermissionsResponse();
    SetPersonalRoomPermissionsResponse(int requestId, const ResponseError& error);
    ~SetPersonalRoomPermissionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetPersonalRoomPermissionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
