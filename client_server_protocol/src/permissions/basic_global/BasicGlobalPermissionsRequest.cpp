/*
 * Carries a request that has no data besides its id, so its argument list is the 32-bit request id
 * alone. fromArgs rebuilds the request from that one element, or logs the list and returns the
 * null request.
 */
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

BasicGlobalPermissionsRequest::BasicGlobalPermissionsRequest()
    : Request(NetworkMessageType::BasicGlobalPermissionsRequest)
{ }

// The id is handed to the base class, which is where requestId() gets it in toArgs and toString.
BasicGlobalPermissionsRequest::BasicGlobalPermissionsRequest(int requestId)
    : Request(NetworkMessageType::BasicGlobalPermissionsRequest, requestId)
{ }

BasicGlobalPermissionsRequest::~BasicGlobalPermissionsRequest() = default;

ArgList BasicGlobalPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

BasicGlobalPermissionsRequest BasicGlobalPermissionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Must come before the id is used, since the reader reports a failed read here and not through
    // the returned value.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicGlobalPermissionsRequest();
    }
    return BasicGlobalPermissionsRequest(requestId);
}

QString BasicGlobalPermissionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
