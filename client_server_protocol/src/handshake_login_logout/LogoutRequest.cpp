/*
 * Converts a logout request to and from an argument list whose one element is the request id, and
 * renders it as text for logs.
 */
#include "client_server_protocol/src/handshake_login_logout/LogoutRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

LogoutRequest::LogoutRequest()
    : Request(NetworkMessageType::LogoutRequest)
{ }

LogoutRequest::LogoutRequest(int requestId)
    : Request(NetworkMessageType::LogoutRequest, requestId)
{ }

ArgList LogoutRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

LogoutRequest LogoutRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Checked before the id is used, so a failed read gives the default-constructed request and
    // not one that carries whatever the reader returned.
    if (reader.hasError()) {
        // The layout has no secret element, so the list is printed without the masking that the
        // login messages use.
        qCritical() << "Wrong args:" << args.toStringBounded();
        return LogoutRequest();
    }
    return LogoutRequest(requestId);
}

QString LogoutRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
