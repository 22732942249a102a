/*
 * Carries one UserSessionInfo as a message: toArgs packs it into a single byte array and fromArgs
 * unpacks it, with UserSessionInfoSerializer defining the bytes on both sides.
 */
#include "client_server_protocol/src/user_session/UserSessionInfoChangedEvent.h"

#include "client_server_protocol/src/impl/UserSessionInfoSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::UserSessionInfoSerializer;

// The true passed to the base marks the message as null, which is also what fromArgs hands back on
// failure.
UserSessionInfoChangedEvent::UserSessionInfoChangedEvent()
    : NetworkMessage(NetworkMessageType::UserSessionInfoChangedEvent, true)
{ }

UserSessionInfoChangedEvent::UserSessionInfoChangedEvent(const UserSessionInfo& userSessionInfo)
    : NetworkMessage(NetworkMessageType::UserSessionInfoChangedEvent, false)
    , m_userSessionInfo(userSessionInfo)
{ }

ArgList UserSessionInfoChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(UserSessionInfoSerializer::toByteArray(m_userSessionInfo));
    return args;
}

UserSessionInfoChangedEvent UserSessionInfoChangedEvent::fromArgs(const ArgList& args)
{
    QByteArray serializedInfo;
    UserSessionInfo userSessionInfo;
    // The || keeps the serializer from running on bytes that were never read. Either failure logs
    // the list and yields a null event, so receivers must check isNull() before using the session
    // info.
    if (!args.getByteArray(0, &serializedInfo)
        || !UserSessionInfoSerializer::fromByteArray(serializedInfo, &userSessionInfo)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSessionInfoChangedEvent();
    }
    return UserSessionInfoChangedEvent(userSessionInfo);
}

QString UserSessionInfoChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userSessionInfo"), m_userSessionInfo.toString());
    return helper.toString();
}

} // namespace client_server_protocol
