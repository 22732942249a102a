/*
 * Carries the id of the room to clone and the name for the clone, behind the request id. The
 * values are written and read in the same order: 32-bit id, 64-bit room id, string. fromArgs
 * checks only that they can be read, so an unknown room or an empty name reaches the handler as
 * received. An unreadable list is logged and gives the default request.
 */
#include "client_server_protocol/src/room/ClonePublicRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ClonePublicRoomRequest::ClonePublicRoomRequest()
    : Request(NetworkMessageType::ClonePublicRoomRequest)
    , m_roomIdToBeCloned(0)
{ }

ClonePublicRoomRequest::ClonePublicRoomRequest(
    int requestId, qint64 roomIdToBeCloned, const QString& clonedRoomName)
    : Request(NetworkMessageType::ClonePublicRoomRequest, requestId)
    , m_roomIdToBeCloned(roomIdToBeCloned)
    , m_clonedRoomName(clonedRoomName)
{ }

ClonePublicRoomRequest::~ClonePublicRoomRequest() = default;

ArgList ClonePublicRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomIdToBeCloned);
    args.appendString(m_clonedRoomName);
    return args;
}

QString ClonePublicRoomRequest::toString() const
{
    // Q_FUNC_INFO has to be expanded inside this member, because classNameOf takes the class name
    // from the signature of the function around it.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomIdToBeCloned"), m_roomIdToBeCloned);
    helper.append(QStringLiteral("m_clonedRoomName"), m_clonedRoomName);
    return helper.toString();
}

ClonePublicRoomRequest ClonePublicRoomRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomIdToBeCloned = reader.nextInt64();
    const QString clonedRoomName = reader.nextString();
    // No value is used before this test, so the id of a damaged list is dropped as well.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ClonePublicRoomRequest();
    }
    return ClonePublicRoomRequest(requestId, roomIdToBeCloned, clonedRoomName);
}

} // namespace client_server_protocol
