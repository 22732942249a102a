/*
 * Announces a new user session by carrying its UserSessionInfo. The info is first serialized to a
 * byte array by UserSessionInfoSerializer, and that array is the single element of the argument
 * list. Decoding therefore has two layers, and a failure in either gives the null event. There is
 * no request id, as an event does not answer a request.
 */
#include "client_server_protocol/src/user_session/UserSessionCreatedEvent.h"

#include "client_server_protocol/src/impl/UserSessionInfoSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::UserSessionInfoSerializer;

// The second base argument is the null flag: true here, false in the constructor that takes a
// session.
UserSessionCreatedEvent::UserSessionCreatedEvent()
    : NetworkMessage(NetworkMessageType::UserSessionCreatedEvent, true)
{ }

UserSessionCreatedEvent::UserSessionCreatedEvent(const UserSessionInfo& userSessionInfo)
    : NetworkMessage(NetworkMessageType::UserSessionCreatedEvent, false)
    , m_userSessionInfo(userSessionInfo)
{ }

ArgList UserSessionCreatedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(UserSessionInfoSerializer::toByteArray(m_userSessionInfo));
    return args;
}

UserSessionCreatedEvent UserSessionCreatedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray serializedInfo = reader.nextByteArray();
    UserSessionInfo userSessionInfo;
    // The order matters: when the read fails, the short circuit keeps fromByteArray() from running
    // on an invalid array. Both failures share one log message, so it does not tell which layer
    // failed.
    if (reader.hasError()
        || !UserSessionInfoSerializer::fromByteArray(serializedInfo, &userSessionInfo)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSessionCreatedEvent();
    }
    return UserSessionCreatedEvent(userSessionInfo);
}

QString UserSessionCreatedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // The session prints itself through its own toString(), which decides how much of it is shown.
    helper.append(QStringLiteral("m_userSessionInfo"), m_userSessionInfo.toString());
    return helper.toString();
}

} // namespace client_server_protocol
