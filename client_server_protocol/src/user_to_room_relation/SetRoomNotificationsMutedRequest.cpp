/*
 * Carries the choice to mute or unmute the notifications of one room, for which toArgs writes
 * request id, room id and flag. fromArgs decodes in two steps: the ids must be readable, and the
 * flag is looked at only afterwards. The result is either a request built from the list or a
 * default-constructed one.
 */
#include "client_server_protocol/src/user_to_room_relation/SetRoomNotificationsMutedRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetRoomNotificationsMutedRequest::SetRoomNotificationsMutedRequest()
    : Request(NetworkMessageType::SetRoomNotificationsMutedRequest)
    , m_roomId(0)
    , m_isRoomNotificationsMuted(false)
{ }

SetRoomNotificationsMutedRequest::SetRoomNotificationsMutedRequest(
    int requestId, qint64 roomId, bool isRoomNotificationsMuted)
    : Request(NetworkMessageType::SetRoomNotificationsMutedRequest, requestId)
    , m_roomId(roomId)
    , m_isRoomNotificationsMuted(isRoomNotificationsMuted)
{ }

SetRoomNotificationsMutedRequest::~SetRoomNotificationsMutedRequest() = default;

ArgList SetRoomNotificationsMutedRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendBool(m_isRoomNotificationsMuted);
    return args;
}

QString SetRoomNotificationsMutedRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_isRoomNotificationsMuted"), m_isRoomNotificationsMuted);
    return helper.toString();
}

SetRoomNotificationsMutedRequest SetRoomNotificationsMutedRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    // No fallback exists for the two ids: if either can't be read, the list is logged and the flag
    // is never examined.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetRoomNotificationsMutedRequest();
    }
    // The flag is read only from a list of exactly three elements; any other length clears it.
    bool isRoomNotificationsMuted = false;
    // The size test comes first, so getBool isn't called on a list without a third element. The
    // elements 8 and 15 therefore give room 15 with notifications unmuted, while 8, 15, true gives
    // it muted.
    if (args.size() == 3 && !args.getBool(2, &isRoomNotificationsMuted)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetRoomNotificationsMutedRequest();
    }
    return SetRoomNotificationsMutedRequest(requestId, roomId, isRoomNotificationsMuted);
}

} // namespace client_server_protocol
