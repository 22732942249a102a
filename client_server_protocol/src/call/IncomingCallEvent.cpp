/*
 * Serializes, parses and prints the event that announces a call to a callee. The body is the room
 * id followed by the caller id, both Int64. The callee is not part of it, so the receiver learns
 * only where the call is and who started it.
 */
#include "client_server_protocol/src/call/IncomingCallEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Null event, given back by fromArgs for an unreadable body; its zero ids are placeholders.
IncomingCallEvent::IncomingCallEvent()
    : NetworkMessage(NetworkMessageType::IncomingCallEvent, true)
    , m_roomId(0)
    , m_callerUserId(0)
{ }

IncomingCallEvent::IncomingCallEvent(long long roomId, long long callerUserId)
    : NetworkMessage(NetworkMessageType::IncomingCallEvent, false)
    , m_roomId(roomId)
    , m_callerUserId(callerUserId)
{ }

ArgList IncomingCallEvent::toArgs() const
{
    ArgList args;
    // Must stay in step with the reads in fromArgs; with two Int64 values a mix-up would not show
    // as an error.
    args.appendInt64(m_roomId);
    args.appendInt64(m_callerUserId);
    return args;
}

IncomingCallEvent IncomingCallEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 roomId = reader.nextInt64();
    const qint64 callerUserId = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return IncomingCallEvent();
    }
    return IncomingCallEvent(roomId, callerUserId);
}

QString IncomingCallEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_callerUserId"), m_callerUserId);
    return helper.toString();
}

} // namespace client_server_protocol
