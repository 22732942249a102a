/*
 * Codes the request for the basic private room permissions, whose argument list is just the
 * request id. toArgs and fromArgs must agree on that one element, and toString gives the form used
 * for logs.
 */
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The base constructor without a request id makes the null request, which fromArgs returns on
// failure.
BasicPrivateRoomPermissionsRequest::BasicPrivateRoomPermissionsRequest()
    : Request(NetworkMessageType::BasicPrivateRoomPermissionsRequest)
{ }

BasicPrivateRoomPermissionsRequest::BasicPrivateRoomPermissionsRequest(int requestId)
    : Request(NetworkMessageType::BasicPrivateRoomPermissionsRequest, requestId)
{ }

BasicPrivateRoomPermissionsRequest::~BasicPrivateRoomPermissionsRequest() = default;

ArgList BasicPrivateRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

BasicPrivateRoomPermissionsRequest BasicPrivateRoomPermissionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Must come before requestId is used: nextInt32 returns a plain number, so its value alone
    // does not show a failed read.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPrivateRoomPermissionsRequest();
    }
    return BasicPrivateRoomPermissionsRequest(requestId);
}

QString BasicPrivateRoomPermissionsRequest::toString() const
{
    // Q_FUNC_INFO is the signature of the enclosing function, which is where the helper gets the
    // class name.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
