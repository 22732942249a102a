/*
 * Converts the event about an accepted call to and from an argument list and prints it. Its body
 * is three Int64 values in the order room, callee, caller, which is also the order of the
 * constructor parameters. Being an event, it carries no request id. A body that cannot be read
 * becomes the null event.
 */
#include "client_server_protocol/src/call/CallAcceptedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// What fromArgs returns on failure. Receivers should ask isNull() before using the ids, which are
// all 0 here.
CallAcceptedEvent::CallAcceptedEvent()
    : NetworkMessage(NetworkMessageType::CallAcceptedEvent, true)
    , m_roomId(0)
    , m_calleeUserId(0)
    , m_callerUserId(0)
{ }

CallAcceptedEvent::CallAcceptedEvent(
    long long roomId, long long calleeUserId, long long callerUserId)
    : NetworkMessage(NetworkMessageType::CallAcceptedEvent, false)
    , m_roomId(roomId)
    , m_calleeUserId(calleeUserId)
    , m_callerUserId(callerUserId)
{ }

ArgList CallAcceptedEvent::toArgs() const
{
    ArgList args;
    // Three values of one type follow each other, so a changed order would raise no read error on
    // the other side; callee and caller would just trade places.
    args.appendInt64(m_roomId);
    args.appendInt64(m_calleeUserId);
    args.appendInt64(m_callerUserId);
    return args;
}

CallAcceptedEvent CallAcceptedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 roomId = reader.nextInt64();
    const qint64 calleeUserId = reader.nextInt64();
    const qint64 callerUserId = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CallAcceptedEvent();
    }
    return CallAcceptedEvent(roomId, calleeUserId, callerUserId);
}

QString CallAcceptedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_calleeUserId"), m_calleeUserId);
    helper.append(QStringLiteral("m_callerUserId"), m_callerUserId);
    return helper.toString();
}

} // namespace client_server_protocol
