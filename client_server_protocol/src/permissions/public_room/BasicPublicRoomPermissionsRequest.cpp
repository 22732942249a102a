/*
 * Codes the request for the basic public room permissions. The request id is its whole content,
 * written by toArgs and read back by fromArgs, which gives the null request when the id cannot be
 * read.
 */
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

BasicPublicRoomPermissionsRequest::BasicPublicRoomPermissionsRequest()
    : Request(NetworkMessageType::BasicPublicRoomPermissionsRequest)
{ }

BasicPublicRoomPermissionsRequest::BasicPublicRoomPermissionsRequest(int requestId)
    : Request(NetworkMessageType::BasicPublicRoomPermissionsRequest, requestId)
{ }

BasicPublicRoomPermissionsRequest::~BasicPublicRoomPermissionsRequest() = default;

ArgList BasicPublicRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    // Only the id is written, not the null flag; a request with id 7 becomes a list holding just
    // 7.
    args.appendInt32(requestId());
    return args;
}

BasicPublicRoomPermissionsRequest BasicPublicRoomPermissionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPublicRoomPermissionsRequest();
    }
    // The constructor with an id makes a non-null request, so this line must be reached only after
    // a good read.
    return BasicPublicRoomPermissionsRequest(requestId);
}

QString BasicPublicRoomPermissionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Logged beside the id, because the id alone does not show whether decoding failed.
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
