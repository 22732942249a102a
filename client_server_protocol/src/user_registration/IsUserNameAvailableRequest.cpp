/*
 * Asks whether a user name is free, sending the request id and then the name as a string. The name
 * passes through in both directions without trimming, case folding or a length check here.
 */
#include "client_server_protocol/src/user_registration/IsUserNameAvailableRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

IsUserNameAvailableRequest::IsUserNameAvailableRequest()
    : Request(NetworkMessageType::IsUserNameAvailableRequest)
{ }

IsUserNameAvailableRequest::IsUserNameAvailableRequest(int requestId, const QString& userName)
    : Request(NetworkMessageType::IsUserNameAvailableRequest, requestId)
    , m_userName(userName)
{ }

IsUserNameAvailableRequest::~IsUserNameAvailableRequest() = default;

ArgList IsUserNameAvailableRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    return args;
}

IsUserNameAvailableRequest IsUserNameAvailableRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString userName = reader.nextString();
    // Tested after both reads, so a list with a good id but no readable name is rejected as a
    // whole, and the null request that comes back does not keep that id.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return IsUserNameAvailableRequest();
    }
    return IsUserNameAvailableRequest(requestId, userName);
}

QString IsUserNameAvailableRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // The name is printed in full, while the request id is not part of this log form.
    helper.append(QStringLiteral("m_userName"), m_userName);
    return helper.toString();
}

} // namespace client_server_protocol
