#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/RoomPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire: the permissions follow the request id directly.
class BasicPrivateRoomPermissionsResponse : public Response
{
public:
    BasicPrivateRoomPermissionsResponse();
    BasicPrivateRoomPermissionsResponse(
        int requestId, const RoomPermissions& basicPrivateRoomPermissions);
    ~BasicPrivateRoomPermissionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static BasicPrivateRoomPermissionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const RoomPermissions& basicPrivateRoomPermissions() const
    {
        return m_basicPrivateRoomPermissions;
    }

private:
    RoomPermissions m_basicPrivateRoomPermissions;
};

} // namespace client_server_protocol
