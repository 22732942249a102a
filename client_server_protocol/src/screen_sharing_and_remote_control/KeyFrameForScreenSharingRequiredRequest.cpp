/*
 * Encodes and decodes a request for a key frame, addressed by a room id and the user id of the
 * screen publisher. The values are positional: toArgs writes the request id, the room and the
 * publisher, and fromArgs must read them in that order. A list that cannot be read is logged and
 * becomes a default-built request in which both ids are -1.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

KeyFrameForScreenSharingRequiredRequest::KeyFrameForScreenSharingRequiredRequest()
    : Request(NetworkMessageType::KeyFrameForScreenSharingRequiredRequest)
    , m_roomId(-1)
    , m_screenPublisherUserId(-1)
{ }

KeyFrameForScreenSharingRequiredRequest::KeyFrameForScreenSharingRequiredRequest(
    int requestId, long long roomId, long long screenPublisherUserId)
    : Request(NetworkMessageType::KeyFrameForScreenSharingRequiredRequest, requestId)
    , m_roomId(roomId)
    , m_screenPublisherUserId(screenPublisherUserId)
{ }

ArgList KeyFrameForScreenSharingRequiredRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // For request 3, room 7 and publisher 42 the list is 3, 7, 42. Both ids are 64-bit, so reading
    // them in the other order would raise no error and would ask user 7 in room 42.
    args.appendInt64(m_roomId);
    args.appendInt64(m_screenPublisherUserId);
    return args;
}

KeyFrameForScreenSharingRequiredRequest KeyFrameForScreenSharingRequiredRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const qint64 screenPublisherUserId = reader.nextInt64();
    // One check after the last read covers the three values, and none of them is used before it.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return KeyFrameForScreenSharingRequiredRequest();
    }
    return KeyFrameForScreenSharingRequiredRequest(requestId, roomId, screenPublisherUserId);
}

QString KeyFrameForScreenSharingRequiredRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_screenPublisherUserId"), m_screenPublisherUserId);
    return helper.toString();
}

} // namespace client_server_protocol
