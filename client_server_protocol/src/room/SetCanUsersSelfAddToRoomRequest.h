/*
 * Declares the request that allows or forbids users to add themselves to a room, along with its
 * answer, whose content comes entirely from ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class SetCanUsersSelfAddToRoomRequest : public Request
{
public:
    SetCanUsersSelfAddToRoomRequest();
    SetCanUsersSelfAddToRoomRequest(int requestId, qint64 roomId, bool canUsersSelfAddToRoom);
    ~SetCanUsersSelfAddToRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool canUsersSelfAddToRoom() const { return m_canUsersSelfAddToRoom; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetCanUsersSelfAddToRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    // The new state itself, so sending the same request twice asks for the same result.
    bool m_canUsersSelfAddToRoom;
};

// The message type given to the template sets this answer apart from the other error-only ones.
class SetCanUsersSelfAddToRoomResponse : public ErrorOnlyResponse<SetCanUsersSelfAddToRoomResponse,
                                             NetworkMessageType::SetCanUsersSelfAddToRoomResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetCanUsersSelfAddToRoomResponse fromArgs(const ArgList& args)
    {
        // Passes the source location of this wrapper, since decode is shared by several response
        // types.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
