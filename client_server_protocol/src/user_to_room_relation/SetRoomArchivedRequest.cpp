/*
 * Encodes and decodes the request to archive or restore a room. toArgs always writes three
 * elements: request id, room id and flag. fromArgs insists on the first two and treats the flag
 * separately, so a list may lack it.
 */
#include "client_server_protocol/src/user_to_room_relation/SetRoomArchivedRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetRoomArchivedRequest::SetRoomArchivedRequest()
    : Request(NetworkMessageType::SetRoomArchivedRequest)
    , m_roomId(0)
    , m_isRoomArchived(false)
{ }

SetRoomArchivedRequest::SetRoomArchivedRequest(int requestId, qint64 roomId, bool isRoomArchived)
    : Request(NetworkMessageType::SetRoomArchivedRequest, requestId)
    , m_roomId(roomId)
    , m_isRoomArchived(isRoomArchived)
{ }

SetRoomArchivedRequest::~SetRoomArchivedRequest() = default;

ArgList SetRoomArchivedRequest::toArgs() const
{
    // fromArgs depends on the count as well as the order: a fourth element added here would make
    // it skip the flag.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendBool(m_isRoomArchived);
    return args;
}

QString SetRoomArchivedRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_isRoomArchived"), m_isRoomArchived);
    return helper.toString();
}

SetRoomArchivedRequest SetRoomArchivedRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetRoomArchivedRequest();
    }
    // The flag is read only from a list of exactly three elements; any other length clears it.
    bool isRoomArchived = false;
    // With 5 and 42 alone, room 42 decodes as not archived. With a third element that can't be
    // read as a bool, the size test passes, getBool fails and the whole request is refused.
    if (args.size() == 3 && !args.getBool(2, &isRoomArchived)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetRoomArchivedRequest();
    }
    return SetRoomArchivedRequest(requestId, roomId, isRoomArchived);
}

} // namespace client_server_protocol
