/*
 * Converts the health query to and from a list that holds only the request id; the figures
 * themselves travel in ServerHealthResponse. An undecodable list is logged and becomes a
 * default-constructed request.
 */
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ServerHealthRequest::ServerHealthRequest()
    : Request(NetworkMessageType::ServerHealthRequest)
{ }

ServerHealthRequest::ServerHealthRequest(int requestId)
    : Request(NetworkMessageType::ServerHealthRequest, requestId)
{ }

ArgList ServerHealthRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

ServerHealthRequest ServerHealthRequest::fromArgs(const ArgList& args)
{
    // Initialised because getInt32 reports success through its return value; the variable is used
    // only after that check has passed.
    qint32 requestId = 0;
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ServerHealthRequest();
    }
    return ServerHealthRequest(requestId);
}

QString ServerHealthRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
