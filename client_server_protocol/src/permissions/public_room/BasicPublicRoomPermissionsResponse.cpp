/*
 * Codes the reply that delivers the basic public room permissions. toArgs puts the request id
 * before the permission bytes, and fromArgs depends on that order. It reads both, checks the
 * reader once, then parses the bytes, and gives the full reply only when all of this has worked.
 */
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Leaves out the request id and the error, which sets the null reply apart from one built with an
// id and permissions.
BasicPublicRoomPermissionsResponse::BasicPublicRoomPermissionsResponse()
    : Response(NetworkMessageType::BasicPublicRoomPermissionsResponse)
{ }

// The default ResponseError marks success; this constructor offers no way to pass another error.
BasicPublicRoomPermissionsResponse::BasicPublicRoomPermissionsResponse(
    int requestId, const RoomPermissions& basicPublicRoomPermissions)
    : Response(NetworkMessageType::BasicPublicRoomPermissionsResponse, requestId, ResponseError())
    , m_basicPublicRoomPermissions(basicPublicRoomPermissions)
{ }

BasicPublicRoomPermissionsResponse::~BasicPublicRoomPermissionsResponse() = default;

ArgList BasicPublicRoomPermissionsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_basicPublicRoomPermissions.toByteArray());
    return args;
}

BasicPublicRoomPermissionsResponse BasicPublicRoomPermissionsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray basicPublicRoomPermissionsElement = reader.nextByteArray();
    // Must stay between the reads and the parsing, so that bytes from a failed read are not
    // parsed.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPublicRoomPermissionsResponse();
    }
    RoomPermissions basicPublicRoomPermissions;
    if (!RoomPermissions::fromByteArray(
            basicPublicRoomPermissionsElement, &basicPublicRoomPermissions)) {
        // Logs the whole list in bounded form, which limits how much a malformed message can add
        // to the log.
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPublicRoomPermissionsResponse();
    }
    return BasicPublicRoomPermissionsResponse(requestId, basicPublicRoomPermissions);
}

QString BasicPublicRoomPermissionsResponse::toString() const
{
    // Starts from the text of Response, then adds the one field this class brings.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_basicPublicRoomPermissions.toString()"),
        m_basicPublicRoomPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
