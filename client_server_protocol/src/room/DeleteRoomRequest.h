/*
 * Declares the room deletion request together with its answer, which adds no fields of its own to
 * ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class DeleteRoomRequest : public Request
{
public:
    DeleteRoomRequest();
    DeleteRoomRequest(int requestId, qint64 roomId);
    ~DeleteRoomRequest() override;

    qint64 roomId() const { return m_roomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static DeleteRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
};

// Passes itself to the base template along with its message type, and inherits the base
// constructors.
class DeleteRoomResponse
    : public ErrorOnlyResponse<DeleteRoomResponse, NetworkMessageType::DeleteRoomResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static DeleteRoomResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so decode is given this method's source location and not its
        // own.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
