/*
 * Declares the request that grants or withdraws moderator rights in a public room, and its reply,
 * which adds no fields to ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class SetPublicRoomModeratorRequest : public Request
{
public:
    SetPublicRoomModeratorRequest();
    // The room comes before the user, the reverse of AddUserToPublicRoomRequest and
    // RemoveUserFromPublicRoomRequest. Both ids are qint64, so a swap compiles without complaint.
    SetPublicRoomModeratorRequest(
        int requestId, qint64 roomId, qint64 targetUserId, bool isModerator);
    ~SetPublicRoomModeratorRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 targetUserId() const { return m_targetUserId; }
    bool isModerator() const { return m_isModerator; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetPublicRoomModeratorRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_targetUserId;
    // True to make the target user a moderator, false to take that away.
    bool m_isModerator;
};

class SetPublicRoomModeratorResponse : public ErrorOnlyResponse<SetPublicRoomModeratorResponse,
                                           NetworkMessageType::SetPublicRoomModeratorResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetPublicRoomModeratorResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
