/*
 * Codes the reply that delivers the basic private room permissions. The list holds the request id
 * first and the permissions as bytes second, and fromArgs reads them in that same order before it
 * parses the bytes. A reply built from an id and permissions always has an empty ResponseError, so
 * the list has no element for an error.
 */
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

BasicPrivateRoomPermissionsResponse::BasicPrivateRoomPermissionsResponse()
    : Response(NetworkMessageType::BasicPrivateRoomPermissionsResponse)
{ }

BasicPrivateRoomPermissionsResponse::BasicPrivateRoomPermissionsResponse(
    int requestId, const RoomPermissions& basicPrivateRoomPermissions)
    : Response(NetworkMessageType::BasicPrivateRoomPermissionsResponse, requestId, ResponseError())
    , m_basicPrivateRoomPermissions(basicPrivateRoomPermissions)
{ }

BasicPrivateRoomPermissionsResponse::~BasicPrivateRoomPermissionsResponse() = default;

ArgList BasicPrivateRoomPermissionsResponse::toArgs() const
{
    // The order is part of the protocol: swapping these two appends without changing fromArgs
    // would make it read the bytes as a number.
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_basicPrivateRoomPermissions.toByteArray());
    return args;
}

BasicPrivateRoomPermissionsResponse BasicPrivateRoomPermissionsResponse::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray basicPrivateRoomPermissionsElement = reader.nextByteArray();
    // One check covers both reads, so neither value may be used above it.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPrivateRoomPermissionsResponse();
    }
    RoomPermissions basicPrivateRoomPermissions;
    // The permissions are filled in through the pointer and used only if parsing succeeds;
    // otherwise the id that was already read is dropped too.
    if (!RoomPermissions::fromByteArray(
            basicPrivateRoomPermissionsElement, &basicPrivateRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPrivateRoomPermissionsResponse();
    }
    return BasicPrivateRoomPermissionsResponse(requestId, basicPrivateRoomPermissions);
}

QString BasicPrivateRoomPermissionsResponse::toString() const
{
    // The text of the base class goes in first, so the state kept by Response is logged without
    // being repeated here.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_basicPrivateRoomPermissions.toString()"),
        m_basicPrivateRoomPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
