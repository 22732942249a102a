/*
 * Packs a room id and an audio frame into two arguments, the id as an Int64 at index 0 and the
 * frame's bytes at index 1, and reads them back from those positions. Both directions depend on
 * this order, so they change together. A failed read gives the null command.
 */
#include "client_server_protocol/src/voip/TransmitOpusFrameCommand.h"

#include "client_server_protocol/src/impl/AudioFrameSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::AudioFrameSerializer;

// The null command holds room -1, a value that a non-null command may carry too, so only isNull()
// tells the two apart.
TransmitOpusFrameCommand::TransmitOpusFrameCommand()
    : NetworkMessage(NetworkMessageType::TransmitOpusFrameCommand, true)
    , m_roomId(-1)
{ }

TransmitOpusFrameCommand::TransmitOpusFrameCommand(
    long long roomId, const OrlimoAudioFrame& audioFrame)
    : NetworkMessage(NetworkMessageType::TransmitOpusFrameCommand, false)
    , m_roomId(roomId)
    , m_audioFrame(audioFrame)
{ }

ArgList TransmitOpusFrameCommand::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendByteArray(AudioFrameSerializer::toByteArray(m_audioFrame));
    return args;
}

TransmitOpusFrameCommand TransmitOpusFrameCommand::fromArgs(const ArgList& args)
{
    qint64 roomId = -1;
    QByteArray serializedFrame;
    OrlimoAudioFrame audioFrame;
    // A readable room id followed by a broken frame still gives the null command, with room -1 and
    // not the id that was read.
    if (!args.getInt64(0, &roomId) || !args.getByteArray(1, &serializedFrame)
        || !AudioFrameSerializer::fromByteArray(serializedFrame, &audioFrame)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TransmitOpusFrameCommand();
    }
    return TransmitOpusFrameCommand(roomId, audioFrame);
}

QString TransmitOpusFrameCommand::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_audioFrame.toString()"), m_audioFrame.toString());
    return helper.toString();
}

} // namespace client_server_protocol
