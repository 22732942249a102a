/*
 * Converts a nudge, made of a room id and the sender's user id, to and from a two-element argument
 * list. The null flag is set by the choice of constructor and is not written to the list.
 */
#include "client_server_protocol/src/nudge/NudgeEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

NudgeEvent::NudgeEvent()
    : NetworkMessage(NetworkMessageType::NudgeEvent, true)
    , m_roomId(0)
    , m_senderUserId(0)
{ }

// Marks the event as not null whatever the ids are, so an id of 0 does not make it null.
NudgeEvent::NudgeEvent(qint64 roomId, qint64 senderUserId)
    : NetworkMessage(NetworkMessageType::NudgeEvent, false)
    , m_roomId(roomId)
    , m_senderUserId(senderUserId)
{ }

ArgList NudgeEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_senderUserId);
    return args;
}

NudgeEvent NudgeEvent::fromArgs(const ArgList& args)
{
    qint64 roomId = 0;
    qint64 senderUserId = 0;
    // Positions 0 and 1 follow the append order in toArgs. Both reads must succeed, or the null
    // event is returned instead of a half-filled one.
    if (!args.getInt64(0, &roomId) || !args.getInt64(1, &senderUserId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return NudgeEvent();
    }
    return NudgeEvent(roomId, senderUserId);
}

QString NudgeEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_senderUserId"), m_senderUserId);
    return helper.toString();
}

} // namespace client_server_protocol
