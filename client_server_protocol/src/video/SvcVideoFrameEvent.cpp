/*
 * Packs a scalable-video frame, its event id and its sender's user id into an argument list and
 * unpacks them again. SvcVideoFrameSerializer turns the frame into one byte array, so the list has
 * three entries whatever the frame holds. fromArgs() succeeds when the three entries can be read
 * and the frame decodes; otherwise it logs the arguments and returns the null message.
 */
#include "client_server_protocol/src/video/SvcVideoFrameEvent.h"

#include "client_server_protocol/src/impl/SvcVideoFrameSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::SvcVideoFrameSerializer;

SvcVideoFrameEvent::SvcVideoFrameEvent()
    : NetworkMessage(NetworkMessageType::SvcVideoFrameEvent, true)
    , m_svcVideoFrameEventId(0)
    , m_senderUserId(0)
{ }

SvcVideoFrameEvent::SvcVideoFrameEvent(
    long long svcVideoFrameEventId, long long senderUserId, const SvcVideoFrame& svcVideoFrame)
    : NetworkMessage(NetworkMessageType::SvcVideoFrameEvent, false)
    , m_svcVideoFrameEventId(svcVideoFrameEventId)
    , m_senderUserId(senderUserId)
    , m_svcVideoFrame(svcVideoFrame)
{ }

// The frame is serialized anew on each call, so keep the result if the same event is needed more
// than once.
ArgList SvcVideoFrameEvent::toArgs() const
{
    ArgList args;
    // Both ids are 64-bit integers, so swapping these two lines without fromArgs() would still
    // decode, but with event id and sender exchanged.
    args.appendInt64(m_svcVideoFrameEventId);
    args.appendInt64(m_senderUserId);
    args.appendByteArray(SvcVideoFrameSerializer::toByteArray(m_svcVideoFrame));
    return args;
}

SvcVideoFrameEvent SvcVideoFrameEvent::fromArgs(const ArgList& args)
{
    qint64 svcVideoFrameEventId = 0;
    qint64 senderUserId = 0;
    QByteArray serializedFrame;
    SvcVideoFrame svcVideoFrame;
    // The order matters: the || chain stops at the first failure, and serializedFrame has to be
    // filled from index 2 before the serializer reads it.
    if (!args.getInt64(0, &svcVideoFrameEventId) || !args.getInt64(1, &senderUserId)
        || !args.getByteArray(2, &serializedFrame)
        || !SvcVideoFrameSerializer::fromByteArray(serializedFrame, &svcVideoFrame)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SvcVideoFrameEvent();
    }
    return SvcVideoFrameEvent(svcVideoFrameEventId, senderUserId, svcVideoFrame);
}

QString SvcVideoFrameEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_svcVideoFrameEventId"), m_svcVideoFrameEventId);
    helper.append(QStringLiteral("m_senderUserId"), m_senderUserId);
    // The frame describes itself, also in a null message, where it is a default-constructed
    // SvcVideoFrame.
    helper.append(QStringLiteral("m_svcVideoFrame.toString()"), m_svcVideoFrame.toString());
    return helper.toString();
}

} // namespace client_server_protocol
