/*
 * Turns a room id and a recipient user id into a two-element argument list and back. toArgs and
 * fromArgs agree only through positions, room at 0 and recipient at 1, so a change to one needs
 * the same change to the other. A list that does not decode is logged and yields the null event.
 */
#include "client_server_protocol/src/invitations/InviteDeclinedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

InviteDeclinedEvent::InviteDeclinedEvent()
    : NetworkMessage(NetworkMessageType::InviteDeclinedEvent, true)
    , m_roomId(0)
    , m_recipientUserId(0)
{ }

InviteDeclinedEvent::InviteDeclinedEvent(qint64 roomId, qint64 recipientUserId)
    : NetworkMessage(NetworkMessageType::InviteDeclinedEvent, false)
    , m_roomId(roomId)
    , m_recipientUserId(recipientUserId)
{ }

InviteDeclinedEvent::~InviteDeclinedEvent() = default;

ArgList InviteDeclinedEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_recipientUserId);
    return args;
}

QString InviteDeclinedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_recipientUserId"), m_recipientUserId);
    return helper.toString();
}

InviteDeclinedEvent InviteDeclinedEvent::fromArgs(const ArgList& args)
{
    qint64 roomId = 0;
    qint64 recipientUserId = 0;
    // The || stops at the first failed read, and a value already read is dropped: if room 12 reads
    // but the recipient does not, the caller gets a null event with both ids 0.
    if (!args.getInt64(0, &roomId) || !args.getInt64(1, &recipientUserId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return InviteDeclinedEvent();
    }
    return InviteDeclinedEvent(roomId, recipientUserId);
}

} // namespace client_server_protocol
