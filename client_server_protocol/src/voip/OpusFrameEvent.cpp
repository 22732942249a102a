/*
 * Moves an Opus audio frame with its sender's user id and a 32-bit ssrc value into an argument
 * list and back. The layout has the same entry types as AudioFrameEvent: 64-bit, 32-bit, bytes.
 * The message type and the frame class tell the two apart, so a list must be given to the
 * fromArgs() of the matching class.
 */
#include "client_server_protocol/src/voip/OpusFrameEvent.h"

#include "client_server_protocol/src/impl/AudioFrameSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::AudioFrameSerializer;

OpusFrameEvent::OpusFrameEvent()
    : NetworkMessage(NetworkMessageType::OpusFrameEvent, true)
    , m_senderUserId(0)
    , m_ssrc(0)
{ }

OpusFrameEvent::OpusFrameEvent(long long senderUserId, int ssrc, const OrlimoAudioFrame& audioFrame)
    : NetworkMessage(NetworkMessageType::OpusFrameEvent, false)
    , m_senderUserId(senderUserId)
    , m_ssrc(ssrc)
    , m_audioFrame(audioFrame)
{ }

// Sender 5 with ssrc 9 gives the entries 5, 9 and the frame's bytes, which fromArgs() reads back
// at indexes 0, 1 and 2.
ArgList OpusFrameEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_senderUserId);
    args.appendInt32(m_ssrc);
    args.appendByteArray(AudioFrameSerializer::toByteArray(m_audioFrame));
    return args;
}

OpusFrameEvent OpusFrameEvent::fromArgs(const ArgList& args)
{
    qint64 senderUserId = 0;
    qint32 ssrc = 0;
    QByteArray serializedFrame;
    // The type of this variable has to match the frame that toArgs() serialized, an
    // OrlimoAudioFrame and not the older OldOrlimoAudioFrame.
    OrlimoAudioFrame audioFrame;
    // The decoder stands last since it reads the bytes stored by the call before it; a failure at
    // any point discards the values already read.
    if (!args.getInt64(0, &senderUserId) || !args.getInt32(1, &ssrc)
        || !args.getByteArray(2, &serializedFrame)
        || !AudioFrameSerializer::fromByteArray(serializedFrame, &audioFrame)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return OpusFrameEvent();
    }
    return OpusFrameEvent(senderUserId, ssrc, audioFrame);
}

QString OpusFrameEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_senderUserId"), m_senderUserId);
    helper.append(QStringLiteral("m_ssrc"), m_ssrc);
    helper.append(QStringLiteral("m_audioFrame.toString()"), m_audioFrame.toString());
    return helper.toString();
}

} // namespace client_server_protocol
