/*
 * Pairs the request that sets the basic public room permissions with its reply. The request keeps
 * its own permissions and converts them to and from an argument list, while the reply relies on
 * ErrorOnlyResponse for its constructors and its decoding.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

// The base takes both this class and its message type as template arguments, so the two must be
// kept in step.
class SetBasicPublicRoomPermissionsResponse
    : public ErrorOnlyResponse<SetBasicPublicRoomPermissionsResponse,
          NetworkMessageType::SetBasicPublicRoomPermissionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetBasicPublicRoomPermissionsResponse fromArgs(const ArgList& args)
    {
        // Expanding the macros here passes on the position of this function, not that of the
        // shared decode.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
