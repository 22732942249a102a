/*
 * Encodes and decodes the request to take one user out of one public room. The elements have fixed
 * places: request id at 0, user id at 1, room id at 2. toArgs fills them by append order while
 * fromArgs asks by index, so a change to one side needs the same change on the other.
 */
#include "client_server_protocol/src/user_to_room_relation/RemoveUserFromPublicRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

RemoveUserFromPublicRoomRequest::RemoveUserFromPublicRoomRequest()
    : Request(NetworkMessageType::RemoveUserFromPublicRoomRequest)
    , m_userId(0)
    , m_roomId(0)
{ }

RemoveUserFromPublicRoomRequest::RemoveUserFromPublicRoomRequest(
    int requestId, qint64 userId, qint64 roomId)
    : Request(NetworkMessageType::RemoveUserFromPublicRoomRequest, requestId)
    , m_userId(userId)
    , m_roomId(roomId)
{ }

RemoveUserFromPublicRoomRequest::~RemoveUserFromPublicRoomRequest() = default;

ArgList RemoveUserFromPublicRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendInt64(m_roomId);
    return args;
}

QString RemoveUserFromPublicRoomRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}

RemoveUserFromPublicRoomRequest RemoveUserFromPublicRoomRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    qint64 roomId = 0;
    // Reading stops at the first element that fails, and the partly filled locals are then
    // dropped. Zero ids alone don't prove a failure, because a zero that was sent decodes
    // normally.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId) || !args.getInt64(2, &roomId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RemoveUserFromPublicRoomRequest();
    }
    return RemoveUserFromPublicRoomRequest(requestId, userId, roomId);
}

} // namespace client_server_protocol
