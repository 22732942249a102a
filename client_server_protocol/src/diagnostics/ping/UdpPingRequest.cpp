/*
 * Converts a UDP ping probe to and from an argument list whose one element is the request id. When
 * the list has no readable int32 at index 0, fromArgs logs it and returns a default-constructed
 * request, so the caller gets an object in both cases.
 */
#include "client_server_protocol/src/diagnostics/ping/UdpPingRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UdpPingRequest::UdpPingRequest()
    : Request(NetworkMessageType::UdpPingRequest)
{ }

UdpPingRequest::UdpPingRequest(int requestId)
    : Request(NetworkMessageType::UdpPingRequest, requestId)
{ }

ArgList UdpPingRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

UdpPingRequest UdpPingRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    // Only index 0 is examined, so a list with further elements still decodes.
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UdpPingRequest();
    }
    return UdpPingRequest(requestId);
}

QString UdpPingRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
