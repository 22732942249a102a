/*
 * Converts a request to rename a user to and from a positional argument list. toArgs writes
 * request id, user id and name in that order, and fromArgs reads them back with the matching
 * calls. A field is known only by its place, so the two methods have to change together.
 */
#include "client_server_protocol/src/user/update/SetUserNameRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserNameRequest::SetUserNameRequest()
    : Request(NetworkMessageType::SetUserNameRequest)
{ }

SetUserNameRequest::SetUserNameRequest(int requestId, qint64 userId, const QString& userName)
    : Request(NetworkMessageType::SetUserNameRequest, requestId)
    , m_userId(userId)
    , m_userName(userName)
{ }

SetUserNameRequest::~SetUserNameRequest() = default;

ArgList SetUserNameRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendString(m_userName);
    return args;
}

SetUserNameRequest SetUserNameRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    const QString userName = reader.nextString();
    // Checked once after the three reads, so values from a failed read are dropped with the rest
    // and no half-filled request gets out.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetUserNameRequest();
    }
    return SetUserNameRequest(requestId, userId, userName);
}

QString SetUserNameRequest::toString() const
{
    // The request id is not part of this text; the message is identified by user id and name.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_userName"), m_userName);
    return helper.toString();
}

} // namespace client_server_protocol
