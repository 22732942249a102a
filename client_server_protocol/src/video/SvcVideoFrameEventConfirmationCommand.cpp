/*
 * Converts the confirmation of a received scalable-video frame to and from an argument list of two
 * 64-bit integers. The first is the event id taken from the SvcVideoFrameEvent, the second the
 * client's time in milliseconds. Arguments that can't be read are logged and give the null
 * message.
 */
#include "client_server_protocol/src/video/SvcVideoFrameEventConfirmationCommand.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Zeros stand in for both numbers, but the null flag is what tells this object from a real
// confirmation: fromArgs() accepts zeros as ordinary values.
SvcVideoFrameEventConfirmationCommand::SvcVideoFrameEventConfirmationCommand()
    : NetworkMessage(NetworkMessageType::SvcVideoFrameEventConfirmationCommand, true)
    , m_svcVideoFrameEventId(0)
    , m_clientUtcTimestampInMillis(0)
{ }

SvcVideoFrameEventConfirmationCommand::SvcVideoFrameEventConfirmationCommand(
    long long svcVideoFrameEventId, long long clientUtcTimestampInMillis)
    : NetworkMessage(NetworkMessageType::SvcVideoFrameEventConfirmationCommand, false)
    , m_svcVideoFrameEventId(svcVideoFrameEventId)
    , m_clientUtcTimestampInMillis(clientUtcTimestampInMillis)
{ }

ArgList SvcVideoFrameEventConfirmationCommand::toArgs() const
{
    ArgList args;
    // The id goes first. Both entries have the same type, so a reader with the other order would
    // not fail but would take the time for the id: id 7 at time 5000 would come out as id 5000 at
    // time 7.
    args.appendInt64(m_svcVideoFrameEventId);
    args.appendInt64(m_clientUtcTimestampInMillis);
    return args;
}

SvcVideoFrameEventConfirmationCommand SvcVideoFrameEventConfirmationCommand::fromArgs(
    const ArgList& args)
{
    qint64 svcVideoFrameEventId = 0;
    qint64 clientUtcTimestampInMillis = 0;
    // Just presence and type are tested. Whether the id belongs to an event that was sent, or the
    // time is plausible, is left to the code that handles the command.
    if (!args.getInt64(0, &svcVideoFrameEventId)
        || !args.getInt64(1, &clientUtcTimestampInMillis)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SvcVideoFrameEventConfirmationCommand();
    }
    return SvcVideoFrameEventConfirmationCommand(svcVideoFrameEventId, clientUtcTimestampInMillis);
}

QString SvcVideoFrameEventConfirmationCommand::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_svcVideoFrameEventId"), m_svcVideoFrameEventId);
    helper.append(QStringLiteral("m_clientUtcTimestampInMillis"), m_clientUtcTimestampInMillis);
    return helper.toString();
}

} // namespace client_server_protocol
