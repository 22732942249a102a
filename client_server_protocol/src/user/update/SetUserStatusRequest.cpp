/*
 * Sends a user's status as a single byte next to the request id and user id. UserStatus is reduced
 * to its number on the way out and rebuilt from it on the way in, once the list has been read
 * without error. A change to the field order has to be made in toArgs and fromArgs alike.
 */
#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserStatusRequest::SetUserStatusRequest()
    : Request(NetworkMessageType::SetUserStatusRequest)
{ }

SetUserStatusRequest::SetUserStatusRequest(
    int requestId, qint64 userId, const UserStatus& userStatus)
    : Request(NetworkMessageType::SetUserStatusRequest, requestId)
    , m_userId(userId)
    , m_userStatus(userStatus)
{ }

SetUserStatusRequest::~SetUserStatusRequest() = default;

ArgList SetUserStatusRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    // The cast narrows to eight bits, so a status value has to lie between -128 and 127 to survive
    // the round trip; fromArgs reads it back with nextInt8.
    args.appendInt8(qint8(m_userStatus.value()));
    return args;
}

SetUserStatusRequest SetUserStatusRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    const qint8 userStatusElement = reader.nextInt8();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetUserStatusRequest();
    }
    const UserStatus userStatus = UserStatus::fromInt(userStatusElement);
    return SetUserStatusRequest(requestId, userId, userStatus);
}

QString SetUserStatusRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    // The text gives the status by name, where the argument list has the number.
    helper.append(QStringLiteral("m_userStatus.name()"), m_userStatus.name());
    return helper.toString();
}

} // namespace client_server_protocol
