/*
 * Transports the pinned state of one room between an object and an argument list. The request id
 * and room id are required; the flag may be absent when decoding, though toArgs never leaves it
 * out.
 */
#include "client_server_protocol/src/user_to_room_relation/SetRoomPinnedRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetRoomPinnedRequest::SetRoomPinnedRequest()
    : Request(NetworkMessageType::SetRoomPinnedRequest)
    , m_roomId(0)
    , m_isRoomPinned(false)
{ }

SetRoomPinnedRequest::SetRoomPinnedRequest(int requestId, qint64 roomId, bool isRoomPinned)
    : Request(NetworkMessageType::SetRoomPinnedRequest, requestId)
    , m_roomId(roomId)
    , m_isRoomPinned(isRoomPinned)
{ }

SetRoomPinnedRequest::~SetRoomPinnedRequest() = default;

ArgList SetRoomPinnedRequest::toArgs() const
{
    // Unpinning is sent as an explicit false, not as a shorter list, although fromArgs decodes
    // both to the same request.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendBool(m_isRoomPinned);
    return args;
}

QString SetRoomPinnedRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_isRoomPinned"), m_isRoomPinned);
    return helper.toString();
}

SetRoomPinnedRequest SetRoomPinnedRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetRoomPinnedRequest();
    }
    // The flag is read only from a list of exactly three elements; any other length clears it.
    bool isRoomPinned = false;
    // A missing flag and an unreadable one differ: 6 and 30 alone give room 30 unpinned, whereas a
    // third element that getBool rejects returns a default-constructed request, whose room id is
    // 0.
    if (args.size() == 3 && !args.getBool(2, &isRoomPinned)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetRoomPinnedRequest();
    }
    return SetRoomPinnedRequest(requestId, roomId, isRoomPinned);
}

} // namespace client_server_protocol
