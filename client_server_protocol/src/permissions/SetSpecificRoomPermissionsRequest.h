/*
 * Declares the request that sets a room's own permissions, and its error-only response. The
 * request holds a room id and a RoomPermissions value; its identity as a request comes from the
 * base class.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/permissions_options/src/RoomPermissions.h"

// Forward declared at global scope, where ArgList lives; moved into the namespace, it would name
// another type.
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
    // Gives access without a copy; the reference is tied to the lifetime of this message.
    const RoomPermissions& specificRoomPermissions() const { return m_specificRoomPermissions; }

private:
    qint64 m_roomId = 0;
    RoomPermissions m_specificRoomPermissions;
};

class SetSpecificRoomPermissionsResponse
    : public ErrorOnlyResponse<SetSpecificRoomPermissionsResponse,
          NetworkMessageType::SetSpecificRoomPermissionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetSpecificRoomPermissionsResponse fromArgs(const ArgList& args)
    {
        // Expanding the macros at this point hands decode the position of this wrapper, which
        // distinguishes it from the other responses sharing the base.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
