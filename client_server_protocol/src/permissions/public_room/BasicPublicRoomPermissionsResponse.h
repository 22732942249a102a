#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/RoomPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire: the permissions follow the request id directly.
class BasicPublicRoomPermissionsResponse : public Response
{
public:
    BasicPublicRoomPermissionsResponse();
    BasicPublicRoomPermissionsResponse(
        int requestId, const RoomPermissions& basicPublicRoomPermissions);
    ~BasicPublicRoomPermissionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static BasicPublicRoomPermissionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const RoomPermissions& basicPublicRoomPermissions() const
    {
        return m_basicPublicRoomPermissions;
    }

private:
    RoomPermissions m_basicPublicRoomPermissions;
};

} // namespace client_server_protocol
