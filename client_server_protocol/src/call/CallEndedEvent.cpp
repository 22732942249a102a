/*
 * Serializes, parses and prints the event that reports the end of a call. The reason travels as a
 * single Int8 between the id of the user who ended the call and the id of the caller. Parsing has
 * two levels of failure: an unreadable list gives the null event, while an unknown reason number
 * still gives a valid event.
 */
#include "client_server_protocol/src/call/CallEndedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// m_callEndReason is not listed because its own default constructor sets it to Unknown.
CallEndedEvent::CallEndedEvent()
    : NetworkMessage(NetworkMessageType::CallEndedEvent, true)
    , m_roomId(0)
    , m_callEnderUserId(0)
    , m_callerUserId(0)
{ }

CallEndedEvent::CallEndedEvent(long long roomId, long long callEnderUserId,
    CallEndReason callEndReason, long long callerUserId)
    : NetworkMessage(NetworkMessageType::CallEndedEvent, false)
    , m_roomId(roomId)
    , m_callEnderUserId(callEnderUserId)
    , m_callEndReason(callEndReason)
    , m_callerUserId(callerUserId)
{ }

ArgList CallEndedEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_callEnderUserId);
    // The reason is third here, before the caller id, whereas EndCallRequest sends it last; the
    // two layouts are not interchangeable.
    args.appendInt8(m_callEndReason.value());
    args.appendInt64(m_callerUserId);
    return args;
}

CallEndedEvent CallEndedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 roomId = reader.nextInt64();
    const qint64 callEnderUserId = reader.nextInt64();
    const qint8 callEndReasonValue = reader.nextInt8();
    const qint64 callerUserId = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CallEndedEvent();
    }
    // fromInt runs only after the whole list was read. A reason byte of 9, for instance, is logged
    // there and stored as Unknown, while the three ids keep their values.
    return CallEndedEvent(
        roomId, callEnderUserId, CallEndReason::fromInt(int(callEndReasonValue)), callerUserId);
}

QString CallEndedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_callEnderUserId"), m_callEnderUserId);
    helper.append(QStringLiteral("m_callEndReason.name()"), m_callEndReason.name());
    helper.append(QStringLiteral("m_callerUserId"), m_callerUserId);
    return helper.toString();
}

} // namespace client_server_protocol
