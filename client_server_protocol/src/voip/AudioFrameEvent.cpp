/*
 * Moves an audio frame of the older form, with its sender and audio channel, into an argument list
 * and out again. The list holds a 64-bit user id, a 32-bit channel id and the frame's bytes, in
 * that order. A list that can't be read that way, or a frame that can't be decoded, is logged and
 * becomes a null event.
 */
#include "client_server_protocol/src/voip/AudioFrameEvent.h"

#include "client_server_protocol/src/impl/AudioFrameSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::AudioFrameSerializer;

// Sender and channel are zeroed because integer members have no default value of their own. Zero
// does not mark a null event, as the other constructor accepts it too; isNull() does.
AudioFrameEvent::AudioFrameEvent()
    : NetworkMessage(NetworkMessageType::AudioFrameEvent, true)
    , m_senderUserId(0)
    , m_audioChannelId(0)
{ }

AudioFrameEvent::AudioFrameEvent(
    long long senderUserId, int audioChannelId, const OldOrlimoAudioFrame& audioFrame)
    : NetworkMessage(NetworkMessageType::AudioFrameEvent, false)
    , m_senderUserId(senderUserId)
    , m_audioChannelId(audioChannelId)
    , m_audioFrame(audioFrame)
{ }

ArgList AudioFrameEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_senderUserId);
    args.appendInt32(m_audioChannelId);
    // AudioFrameSerializer also serves OpusFrameEvent; here it is given an OldOrlimoAudioFrame,
    // and fromArgs() must decode into the same type.
    args.appendByteArray(AudioFrameSerializer::toByteArray(m_audioFrame));
    return args;
}

AudioFrameEvent AudioFrameEvent::fromArgs(const ArgList& args)
{
    qint64 senderUserId = 0;
    qint32 audioChannelId = 0;
    QByteArray serializedFrame;
    OldOrlimoAudioFrame audioFrame;
    // The channel id is taken as it comes, with no range check, so code that uses it as an index
    // has to check it first.
    if (!args.getInt64(0, &senderUserId) || !args.getInt32(1, &audioChannelId)
        || !args.getByteArray(2, &serializedFrame)
        || !AudioFrameSerializer::fromByteArray(serializedFrame, &audioFrame)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AudioFrameEvent();
    }
    return AudioFrameEvent(senderUserId, audioChannelId, audioFrame);
}

QString AudioFrameEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_senderUserId"), m_senderUserId);
    helper.append(QStringLiteral("m_audioChannelId"), m_audioChannelId);
    helper.append(QStringLiteral("m_audioFrame.toString()"), m_audioFrame.toString());
    return helper.toString();
}

} // namespace client_server_protocol
