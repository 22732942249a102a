/*
 * Turns the notice that a screen share ended into an argument list and back. toArgs() writes the
 * room id and then the publisher id, and fromArgs() reads them in that same order, so the two must
 * change together. A list that does not decode is logged and gives the event built by the default
 * constructor.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenSharingFinishedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Both ids are 0 here, so the flag passed to the base class, not an id, is what marks the event as
// null.
ScreenSharingFinishedEvent::ScreenSharingFinishedEvent()
    : NetworkMessage(NetworkMessageType::ScreenSharingFinishedEvent, true)
    , m_roomId(0)
    , m_screenPublisherUserId(0)
{ }

ScreenSharingFinishedEvent::ScreenSharingFinishedEvent(
    long long roomId, long long screenPublisherUserId)
    : NetworkMessage(NetworkMessageType::ScreenSharingFinishedEvent, false)
    , m_roomId(roomId)
    , m_screenPublisherUserId(screenPublisherUserId)
{ }

ArgList ScreenSharingFinishedEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_screenPublisherUserId);
    return args;
}

ScreenSharingFinishedEvent ScreenSharingFinishedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 roomId = reader.nextInt64();
    const qint64 screenPublisherUserId = reader.nextInt64();
    // One check after both reads is enough, because neither value is used before it.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ScreenSharingFinishedEvent();
    }
    return ScreenSharingFinishedEvent(roomId, screenPublisherUserId);
}

QString ScreenSharingFinishedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_screenPublisherUserId"), m_screenPublisherUserId);
    return helper.toString();
}

} // namespace client_server_protocol
