/*
 * Reports which rooms a user was added to, next to the request id and error. toArgs and fromArgs
 * share a fixed order of three elements: request id, serialized error, room ids. The ids stay a
 * QList from constructor to decoding, so nothing here sorts or merges them.
 */
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

AddUserToPublicRoomsResponse::AddUserToPublicRoomsResponse()
    : Response(NetworkMessageType::AddUserToPublicRoomsResponse)
{ }

AddUserToPublicRoomsResponse::AddUserToPublicRoomsResponse(
    int requestId, const ResponseError& error, const QList<qint64>& userAddedToRoomIds)
    : Response(NetworkMessageType::AddUserToPublicRoomsResponse, requestId, error)
    , m_userAddedToRoomIds(userAddedToRoomIds)
{ }

// Shorthand for a reply without rooms. It delegates with an empty list, so toArgs still writes the
// third element and fromArgs can read it back.
AddUserToPublicRoomsResponse::AddUserToPublicRoomsResponse(
    int requestId, const ResponseError& error)
    : AddUserToPublicRoomsResponse(requestId, error, QList<qint64>())
{ }

AddUserToPublicRoomsResponse::~AddUserToPublicRoomsResponse() = default;

ArgList AddUserToPublicRoomsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64List(m_userAddedToRoomIds);
    return args;
}

QString AddUserToPublicRoomsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_userAddedToRoomIds"), m_userAddedToRoomIds);
    return helper.toString();
}

AddUserToPublicRoomsResponse AddUserToPublicRoomsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    const QList<qint64> userAddedToRoomIds = reader.nextInt64List();
    // Nothing is built from the three values until the reader is known to be free of errors; the
    // error bytes are decoded only after that.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AddUserToPublicRoomsResponse();
    }
    return AddUserToPublicRoomsResponse(
        requestId, ResponseError::fromByteArray(serializedError), userAddedToRoomIds);
}

} // namespace client_server_protocol
