/*
 * Packs rooms and user-to-room relations into an ArgList and restores them. Each collection
 * becomes one byte array, so the list has the request id at 0, the rooms at 1 and the relations at
 * 2. Decoding goes in two stages: first the arguments are fetched, then each byte array is parsed.
 * A failure at either stage gives the default response.
 */
#include "client_server_protocol/src/room/RoomsByRoomIdsResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "client_server_protocol/src/impl/RoomSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

RoomsByRoomIdsResponse::RoomsByRoomIdsResponse()
    : Response(NetworkMessageType::RoomsByRoomIdsResponse)
{ }

// Takes no error argument; the base always gets a default ResponseError, both for a new answer and
// for a decoded one.
RoomsByRoomIdsResponse::RoomsByRoomIdsResponse(
    int requestId, const RoomSet& rooms, const UserToRoomRelationSet& userToRoomRelations)
    : Response(NetworkMessageType::RoomsByRoomIdsResponse, requestId, ResponseError())
    , m_rooms(rooms)
    , m_userToRoomRelations(userToRoomRelations)
{ }

RoomsByRoomIdsResponse::~RoomsByRoomIdsResponse() = default;

ArgList RoomsByRoomIdsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(client_server_protocol_impl::RoomSerializer::toByteArray(m_rooms));
    // Only the plain relations are serialized, and fromArgs builds a new UserToRoomRelationSet
    // from them.
    args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(
        m_userToRoomRelations.relations()));
    return args;
}

QString RoomsByRoomIdsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_rooms.toString()"), m_rooms.toString());
    helper.append(
        QStringLiteral("m_userToRoomRelations.toString()"), m_userToRoomRelations.toString());
    return helper.toString();
}

RoomsByRoomIdsResponse RoomsByRoomIdsResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray roomsValue;
    QByteArray userToRoomRelationsValue;
    // The short-circuit stops at the first argument that is missing or of the wrong type.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &roomsValue)
        || !args.getByteArray(2, &userToRoomRelationsValue)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomsByRoomIdsResponse();
    }
    RoomSet rooms;
    if (!client_server_protocol_impl::RoomSerializer::fromByteArray(roomsValue, &rooms)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomsByRoomIdsResponse();
    }
    QList<UserToRoomRelation> userToRoomRelations;
    // The rooms are already parsed by now, but they are dropped if the relations fail, so a caller
    // never gets one without the other.
    if (!client_server_protocol_impl::NetworkMessageUtil::fromByteArray(
            userToRoomRelationsValue, &userToRoomRelations)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomsByRoomIdsResponse();
    }
    return RoomsByRoomIdsResponse(requestId, rooms, UserToRoomRelationSet(userToRoomRelations));
}

} // namespace client_server_protocol
