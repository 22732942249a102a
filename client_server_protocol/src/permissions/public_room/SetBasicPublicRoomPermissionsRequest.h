#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/RoomPermissions.h"

class ArgList;

namespace client_server_protocol {

class SetBasicPublicRoomPermissionsRequest : public Request
{
public:
    SetBasicPublicRoomPermissionsRequest();
    SetBasicPublicRoomPermissionsRequest(
        int requestId, const RoomPermissions& basicPublicRoomPermissions);
    ~SetBasicPublicRoomPermissionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetBasicPublicRoomPermissionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const RoomPermissions& basicPublicRoomPermissions() const
    {
        return m_basicPublicRoomPermissions;
    }

private:
    RoomPermissions m_basicPublicRoomPermissions;
};

class SetBasicPublicRoomPermissionsResponse : public Response
{
public:
    SetBasicPublicRoomPermissionsResponse();
    SetBasicPublicRoomPermissionsResponse(int requestId, const ResponseError& error);
    ~SetBasicPublicRoomPermissionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetBasicPublicRoomPermissionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
