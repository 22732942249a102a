/*
 * Declares the request to remove a user from a public room and the reply to it, which has no
 * fields beyond those of ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class RemoveUserFromPublicRoomRequest : public Request
{
public:
    RemoveUserFromPublicRoomRequest();
    // User first, then room: both are qint64, so swapped arguments would compile.
    RemoveUserFromPublicRoomRequest(int requestId, qint64 userId, qint64 roomId);
    ~RemoveUserFromPublicRoomRequest() override;

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static RemoveUserFromPublicRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_userId;
    qint64 m_roomId;
};

// The class passes itself as the first template argument, and fromArgs returns decode's result as
// this type.
class RemoveUserFromPublicRoomResponse : public ErrorOnlyResponse<RemoveUserFromPublicRoomResponse,
                                             NetworkMessageType::RemoveUserFromPublicRoomResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static RemoveUserFromPublicRoomResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
