/*
 * Moves the name of a public room to be created between a request object and an ArgList. The list
 * is the request id followed by the name, and fromArgs has to read them in the order toArgs
 * appended them.
 */
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The name starts as a null QString, and this is also what fromArgs hands back for a list it
// cannot read.
CreatePublicRoomRequest::CreatePublicRoomRequest()
    : Request(NetworkMessageType::CreatePublicRoomRequest)
{ }

CreatePublicRoomRequest::CreatePublicRoomRequest(int requestId, const QString& roomName)
    : Request(NetworkMessageType::CreatePublicRoomRequest, requestId)
    , m_roomName(roomName)
{ }

CreatePublicRoomRequest::~CreatePublicRoomRequest() = default;

ArgList CreatePublicRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_roomName);
    return args;
}

QString CreatePublicRoomRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomName"), m_roomName);
    return helper.toString();
}

CreatePublicRoomRequest CreatePublicRoomRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString roomName = reader.nextString();
    // A failure in either read gives up the whole message instead of passing on a partly filled
    // one.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreatePublicRoomRequest();
    }
    return CreatePublicRoomRequest(requestId, roomName);
}

} // namespace client_server_protocol
