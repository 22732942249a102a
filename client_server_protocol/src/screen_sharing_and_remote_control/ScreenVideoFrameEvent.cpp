/*
 * Carries one frame of a shared screen, with its room and its publisher, to and from an argument
 * list. The list holds room id, publisher id and frame bytes in that order, and both directions
 * rely on it. The frame bytes pass through as they are, with no look at their content.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenVideoFrameEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The null event has -1 for both ids and an empty frame, since the byte array is left to its own
// default.
ScreenVideoFrameEvent::ScreenVideoFrameEvent()
    : NetworkMessage(NetworkMessageType::ScreenVideoFrameEvent, true)
    , m_roomId(-1)
    , m_screenPublisherUserId(-1)
{ }

ScreenVideoFrameEvent::ScreenVideoFrameEvent(
    long long roomId, long long screenPublisherUserId, const QByteArray& screenVideoFrameData)
    : NetworkMessage(NetworkMessageType::ScreenVideoFrameEvent, false)
    , m_roomId(roomId)
    , m_screenPublisherUserId(screenPublisherUserId)
    , m_screenVideoFrameData(screenVideoFrameData)
{ }

ArgList ScreenVideoFrameEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_screenPublisherUserId);
    args.appendByteArray(m_screenVideoFrameData);
    return args;
}

ScreenVideoFrameEvent ScreenVideoFrameEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 roomId = reader.nextInt64();
    const qint64 screenPublisherUserId = reader.nextInt64();
    const QByteArray screenVideoFrameData = reader.nextByteArray();
    // A failure in one of the three reads drops the whole event, so a frame is not passed on with
    // a missing id.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ScreenVideoFrameEvent();
    }
    return ScreenVideoFrameEvent(roomId, screenPublisherUserId, screenVideoFrameData);
}

QString ScreenVideoFrameEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_screenPublisherUserId"), m_screenPublisherUserId);
    // The cast gives the helper one fixed integer type, as the type that length() returns differs
    // between Qt 5 and Qt 6.
    helper.append(
        QStringLiteral("m_screenVideoFrameData.length()"), qint64(m_screenVideoFrameData.length()));
    return helper.toString();
}

} // namespace client_server_protocol
