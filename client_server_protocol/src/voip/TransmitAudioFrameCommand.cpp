/*
 * Carries an audio frame as an argument list of one byte array, whose inner layout is left to
 * AudioFrameSerializer. toArgs and fromArgs mirror each other: both use index 0, so a change to
 * one needs the same change to the other. A body that can't be read yields the null command
 * instead of an error code, so callers have to test isNull() before they use the frame.
 */
#include "client_server_protocol/src/voip/TransmitAudioFrameCommand.h"

#include "client_server_protocol/src/impl/AudioFrameSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::AudioFrameSerializer;

TransmitAudioFrameCommand::TransmitAudioFrameCommand()
    : NetworkMessage(NetworkMessageType::TransmitAudioFrameCommand, true)
{ }

TransmitAudioFrameCommand::TransmitAudioFrameCommand(const OldOrlimoAudioFrame& audioFrame)
    : NetworkMessage(NetworkMessageType::TransmitAudioFrameCommand, false)
    , m_audioFrame(audioFrame)
{ }

ArgList TransmitAudioFrameCommand::toArgs() const
{
    ArgList args;
    args.appendByteArray(AudioFrameSerializer::toByteArray(m_audioFrame));
    return args;
}

TransmitAudioFrameCommand TransmitAudioFrameCommand::fromArgs(const ArgList& args)
{
    QByteArray serializedFrame;
    OldOrlimoAudioFrame audioFrame;
    // The order of the two checks matters: the bytes are decoded only once index 0 was read as a
    // byte array.
    if (!args.getByteArray(0, &serializedFrame)
        || !AudioFrameSerializer::fromByteArray(serializedFrame, &audioFrame)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TransmitAudioFrameCommand();
    }
    return TransmitAudioFrameCommand(audioFrame);
}

QString TransmitAudioFrameCommand::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_audioFrame.toString()"), m_audioFrame.toString());
    return helper.toString();
}

} // namespace client_server_protocol
