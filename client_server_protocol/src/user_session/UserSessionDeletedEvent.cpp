/*
 * Announces that a user session is gone, naming it by the hash of its id. The hash is the single
 * element that toArgs() writes, with no request id before it, so fromArgs() fetches it by index
 * without an ArgReader.
 */
#include "client_server_protocol/src/user_session/UserSessionDeletedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

UserSessionDeletedEvent::UserSessionDeletedEvent()
    : NetworkMessage(NetworkMessageType::UserSessionDeletedEvent, true)
{ }

// The false marks the event as not null whatever the hash holds, even when it is empty.
UserSessionDeletedEvent::UserSessionDeletedEvent(const QByteArray& userSessionIdHash)
    : NetworkMessage(NetworkMessageType::UserSessionDeletedEvent, false)
    , m_userSessionIdHash(userSessionIdHash)
{ }

ArgList UserSessionDeletedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_userSessionIdHash);
    return args;
}

UserSessionDeletedEvent UserSessionDeletedEvent::fromArgs(const ArgList& args)
{
    QByteArray userSessionIdHash;
    // The hash is used only if element 0 could be fetched as a byte array; otherwise the null
    // event is returned.
    if (!args.getByteArray(0, &userSessionIdHash)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSessionDeletedEvent();
    }
    return UserSessionDeletedEvent(userSessionIdHash);
}

QString UserSessionDeletedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // The null flag printed before this tells a failed decode from an event whose hash is empty.
    helper.append(QStringLiteral("m_userSessionIdHash"), m_userSessionIdHash);
    return helper.toString();
}

} // namespace client_server_protocol
