/*
 * Carries a camera frame and the user id of its sender to a receiver, by way of an argument list.
 * The frame is made into bytes by VideoFrameSerializer, as in TransmitVideoFrameRequest, but a
 * sender id stands where that request has its request id. There is no event id, so unlike
 * SvcVideoFrameEvent it gives a receiver nothing to confirm by.
 */
#include "client_server_protocol/src/video/VideoFrameEvent.h"

#include "client_server_protocol/src/impl/VideoFrameSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::VideoFrameSerializer;

VideoFrameEvent::VideoFrameEvent()
    : NetworkMessage(NetworkMessageType::VideoFrameEvent, true)
    , m_senderUserId(0)
{ }

VideoFrameEvent::VideoFrameEvent(long long senderUserId, const OrlimoVideoFrame& videoFrame)
    : NetworkMessage(NetworkMessageType::VideoFrameEvent, false)
    , m_senderUserId(senderUserId)
    , m_videoFrame(videoFrame)
{ }

ArgList VideoFrameEvent::toArgs() const
{
    ArgList args;
    // A 64-bit user id leads the list; fromArgs() reads it with getInt64() at index 0, so width
    // and position must stay the same on both sides.
    args.appendInt64(m_senderUserId);
    args.appendByteArray(VideoFrameSerializer::toByteArray(m_videoFrame));
    return args;
}

VideoFrameEvent VideoFrameEvent::fromArgs(const ArgList& args)
{
    qint64 senderUserId = 0;
    QByteArray serializedFrame;
    OrlimoVideoFrame videoFrame;
    // The frame is decoded after its bytes are fetched. If any step fails, the sender id is
    // dropped too and the caller gets a null event.
    if (!args.getInt64(0, &senderUserId) || !args.getByteArray(1, &serializedFrame)
        || !VideoFrameSerializer::fromByteArray(serializedFrame, &videoFrame)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return VideoFrameEvent();
    }
    return VideoFrameEvent(senderUserId, videoFrame);
}

QString VideoFrameEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_senderUserId"), m_senderUserId);
    helper.append(QStringLiteral("m_videoFrame.toString()"), m_videoFrame.toString());
    return helper.toString();
}

} // namespace client_server_protocol
