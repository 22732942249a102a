#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

class SetPersonalRoomPermissionsResponse
    : public ErrorOnlyResponse<SetPersonalRoomPermissionsResponse,
          NetworkMessageType::SetPersonalRoomPermissionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetPersonalRoomPermissionsResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
