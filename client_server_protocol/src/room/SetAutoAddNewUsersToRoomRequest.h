/*
 * Declares the request that sets a room's auto-add flag for new users, and the answer to it, which
 * carries nothing beyond what ErrorOnlyResponse provides.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class SetAutoAddNewUsersToRoomRequest : public Request
{
public:
    SetAutoAddNewUsersToRoomRequest();
    SetAutoAddNewUsersToRoomRequest(int requestId, qint64 roomId, bool autoAddNewUsersToRoom);
    ~SetAutoAddNewUsersToRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool autoAddNewUsersToRoom() const { return m_autoAddNewUsersToRoom; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetAutoAddNewUsersToRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    // The value to be set, false in a default-constructed request.
    bool m_autoAddNewUsersToRoom;
};

// Naming itself as the first template argument lets the base work with this concrete type.
class SetAutoAddNewUsersToRoomResponse : public ErrorOnlyResponse<SetAutoAddNewUsersToRoomResponse,
                                             NetworkMessageType::SetAutoAddNewUsersToRoomResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetAutoAddNewUsersToRoomResponse fromArgs(const ArgList& args)
    {
        // The location macros are expanded in this method, so they name it and not the shared
        // decode.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
