/*
 * Encodes and decodes a command that holds nothing but a room id. It derives from NetworkMessage
 * directly, so there is no request id in the list to match a reply with. Decoding reads one 64-bit
 * value; if that fails, the list is logged and the result is the default command, with the null
 * flag set.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/NotifyScreenSharingFinishedCommand.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The room id is 0 here, so recognise a failed decode by isNull() and not by comparing the room id
// with -1.
NotifyScreenSharingFinishedCommand::NotifyScreenSharingFinishedCommand()
    : NetworkMessage(NetworkMessageType::NotifyScreenSharingFinishedCommand, true)
    , m_roomId(0)
{ }

NotifyScreenSharingFinishedCommand::NotifyScreenSharingFinishedCommand(long long roomId)
    : NetworkMessage(NetworkMessageType::NotifyScreenSharingFinishedCommand, false)
    , m_roomId(roomId)
{ }

ArgList NotifyScreenSharingFinishedCommand::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    return args;
}

NotifyScreenSharingFinishedCommand NotifyScreenSharingFinishedCommand::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 roomId = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return NotifyScreenSharingFinishedCommand();
    }
    return NotifyScreenSharingFinishedCommand(roomId);
}

QString NotifyScreenSharingFinishedCommand::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}

} // namespace client_server_protocol
