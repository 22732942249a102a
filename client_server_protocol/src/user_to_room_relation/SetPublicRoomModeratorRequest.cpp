/*
 * Carries a request that sets or clears the moderator role of one user in one public room. The
 * same message does both, with the flag telling which. The elements are request id, room id,
 * target user id and flag, appended in that order by toArgs and fetched by index in fromArgs.
 */
#include "client_server_protocol/src/user_to_room_relation/SetPublicRoomModeratorRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetPublicRoomModeratorRequest::SetPublicRoomModeratorRequest()
    : Request(NetworkMessageType::SetPublicRoomModeratorRequest)
    , m_roomId(0)
    , m_targetUserId(0)
    , m_isModerator(false)
{ }

SetPublicRoomModeratorRequest::SetPublicRoomModeratorRequest(
    int requestId, qint64 roomId, qint64 targetUserId, bool isModerator)
    : Request(NetworkMessageType::SetPublicRoomModeratorRequest, requestId)
    , m_roomId(roomId)
    , m_targetUserId(targetUserId)
    , m_isModerator(isModerator)
{ }

SetPublicRoomModeratorRequest::~SetPublicRoomModeratorRequest() = default;

ArgList SetPublicRoomModeratorRequest::toArgs() const
{
    // Making user 7 a moderator of room 42 with request 3 gives 3, 42, 7, true; the room goes
    // before the user.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_targetUserId);
    args.appendBool(m_isModerator);
    return args;
}

QString SetPublicRoomModeratorRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_targetUserId"), m_targetUserId);
    helper.append(QStringLiteral("m_isModerator"), m_isModerator);
    return helper.toString();
}

SetPublicRoomModeratorRequest SetPublicRoomModeratorRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 targetUserId = 0;
    bool isModerator = false;
    // All four reads must succeed. The flag is required here, so a message whose flag can't be
    // read is refused as a whole instead of being taken as false.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getInt64(2, &targetUserId) || !args.getBool(3, &isModerator)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetPublicRoomModeratorRequest();
    }
    return SetPublicRoomModeratorRequest(requestId, roomId, targetUserId, isModerator);
}

} // namespace client_server_protocol
