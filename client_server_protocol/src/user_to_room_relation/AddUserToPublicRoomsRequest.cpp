/*
 * Carries a request to add one user to several public rooms at once. toArgs writes request id,
 * user id and room ids in that order, and fromArgs reads them back the same way before rebuilding
 * the set.
 */
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

AddUserToPublicRoomsRequest::AddUserToPublicRoomsRequest()
    : Request(NetworkMessageType::AddUserToPublicRoomsRequest)
    , m_userId(0)
{ }

AddUserToPublicRoomsRequest::AddUserToPublicRoomsRequest(
    int requestId, qint64 userId, const FlatSet<qint64>& roomIds)
    : Request(NetworkMessageType::AddUserToPublicRoomsRequest, requestId)
    , m_userId(userId)
    , m_roomIds(roomIds)
{ }

AddUserToPublicRoomsRequest::~AddUserToPublicRoomsRequest() = default;

ArgList AddUserToPublicRoomsRequest::toArgs() const
{
    // The rooms form one element however many there are: request 4 for user 7 and rooms 3 and 5
    // gives the three elements 4, 7 and a list of both rooms.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendInt64List(m_roomIds);
    return args;
}

QString AddUserToPublicRoomsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_roomIds"), m_roomIds);
    return helper.toString();
}

AddUserToPublicRoomsRequest AddUserToPublicRoomsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    const QList<qint64> roomIdsValue = reader.nextInt64List();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AddUserToPublicRoomsRequest();
    }
    // The rooms arrive as a QList and become a FlatSet again only after the reader reports no
    // error, so a failed read never reaches the set.
    const FlatSet<qint64> roomIds = FlatSet<qint64>(roomIdsValue);
    return AddUserToPublicRoomsRequest(requestId, userId, roomIds);
}

} // namespace client_server_protocol
