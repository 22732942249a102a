/*
 * Pairs the request that sets the basic private room permissions with its reply. The request owns
 * a copy of the permissions and codes them itself; the reply has no members of its own and takes
 * its constructors and decoding from ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/permissions_options/src/RoomPermissions.h"

class ArgList;

namespace client_server_protocol {

class SetBasicPrivateRoomPermissionsRequest : public Request
{
public:
    SetBasicPrivateRoomPermissionsRequest();
    SetBasicPrivateRoomPermissionsRequest(
        int requestId, const RoomPermissions& basicPrivateRoomPermissions);
    ~SetBasicPrivateRoomPermissionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetBasicPrivateRoomPermissionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    // The reference points into this request, so it must not outlive it; on a null request it
    // gives default permissions.
    const RoomPermissions& basicPrivateRoomPermissions() const
    {
        return m_basicPrivateRoomPermissions;
    }

private:
    RoomPermissions m_basicPrivateRoomPermissions;
};

class SetBasicPrivateRoomPermissionsResponse
    : public ErrorOnlyResponse<SetBasicPrivateRoomPermissionsResponse,
          NetworkMessageType::SetBasicPrivateRoomPermissionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetBasicPrivateRoomPermissionsResponse fromArgs(const ArgList& args)
    {
        // These macros are expanded here so that decode receives this function's position.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
