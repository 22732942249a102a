/*
 * Encodes and decodes an event whose whole content is a room id, written as one 64-bit value. It
 * has no request id, as it derives from NetworkMessage and not from Request. The constructors set
 * the base class null flag: true without a room, false with one. Decoding uses the first for a
 * list it cannot read, after logging it.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

KeyFrameForScreenSharingRequiredEvent::KeyFrameForScreenSharingRequiredEvent()
    : NetworkMessage(NetworkMessageType::KeyFrameForScreenSharingRequiredEvent, true)
    , m_roomId(-1)
{ }

KeyFrameForScreenSharingRequiredEvent::KeyFrameForScreenSharingRequiredEvent(long long roomId)
    : NetworkMessage(NetworkMessageType::KeyFrameForScreenSharingRequiredEvent, false)
    , m_roomId(roomId)
{ }

ArgList KeyFrameForScreenSharingRequiredEvent::toArgs() const
{
    ArgList args;
    // The null flag is not written, so the default event encodes as plain -1 and would decode as a
    // non-null event for room -1.
    args.appendInt64(m_roomId);
    return args;
}

KeyFrameForScreenSharingRequiredEvent KeyFrameForScreenSharingRequiredEvent::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint64 roomId = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return KeyFrameForScreenSharingRequiredEvent();
    }
    return KeyFrameForScreenSharingRequiredEvent(roomId);
}

QString KeyFrameForScreenSharingRequiredEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}

} // namespace client_server_protocol
