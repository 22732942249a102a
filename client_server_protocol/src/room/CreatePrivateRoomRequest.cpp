/*
 * Carries the user id for a new private room between a request object and an ArgList. The list
 * holds the request id as int32 and then the user id as int64, and both directions depend on that
 * order and those widths.
 */
#include "client_server_protocol/src/room/CreatePrivateRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// A failed fromArgs also ends up here, so a caller then sees user id 0.
CreatePrivateRoomRequest::CreatePrivateRoomRequest()
    : Request(NetworkMessageType::CreatePrivateRoomRequest)
    , m_userId(0)
{ }

CreatePrivateRoomRequest::CreatePrivateRoomRequest(int requestId, qint64 userId)
    : Request(NetworkMessageType::CreatePrivateRoomRequest, requestId)
    , m_userId(userId)
{ }

CreatePrivateRoomRequest::~CreatePrivateRoomRequest() = default;

ArgList CreatePrivateRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    return args;
}

QString CreatePrivateRoomRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    return helper.toString();
}

CreatePrivateRoomRequest CreatePrivateRoomRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    // The single check relies on the reader remembering a failure from either read.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreatePrivateRoomRequest();
    }
    return CreatePrivateRoomRequest(requestId, userId);
}

} // namespace client_server_protocol
