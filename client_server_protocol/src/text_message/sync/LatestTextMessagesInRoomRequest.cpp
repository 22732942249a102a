/*
 * Carries a query for messages of one room to and from four positional arguments: request id, room
 * id, the message id to start after, and a limit. toArgs() defines the order and fromArgs() reads
 * the same positions by index, so neither can be changed alone. Unlike the paged request for a
 * room, this one has no parent id and no direction.
 */
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// The three fields are plain integers without an initial value of their own, so they are set to 0
// here; this is also the state of the request returned for unreadable arguments.
LatestTextMessagesInRoomRequest::LatestTextMessagesInRoomRequest()
    : Request(NetworkMessageType::LatestTextMessagesInRoomRequest)
    , m_roomId(0)
    , m_greaterThanTextMessageId(0)
    , m_maxTextMessagesLimit(0)
{ }

LatestTextMessagesInRoomRequest::LatestTextMessagesInRoomRequest(
    int requestId, qint64 roomId, qint64 greaterThanTextMessageId, qint32 maxTextMessagesLimit)
    : Request(NetworkMessageType::LatestTextMessagesInRoomRequest, requestId)
    , m_roomId(roomId)
    , m_greaterThanTextMessageId(greaterThanTextMessageId)
    , m_maxTextMessagesLimit(maxTextMessagesLimit)
{ }

LatestTextMessagesInRoomRequest::~LatestTextMessagesInRoomRequest() = default;

ArgList LatestTextMessagesInRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_greaterThanTextMessageId);
    args.appendInt32(m_maxTextMessagesLimit);
    return args;
}

QString LatestTextMessagesInRoomRequest::toString() const
{
    // The request id is included below, so a logged request can be matched with its response.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_greaterThanTextMessageId"), m_greaterThanTextMessageId);
    helper.append(QStringLiteral("m_maxTextMessagesLimit"), m_maxTextMessagesLimit);
    return helper.toString();
}

LatestTextMessagesInRoomRequest LatestTextMessagesInRoomRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 greaterThanTextMessageId = 0;
    qint32 maxTextMessagesLimit = 0;
    // Only presence and type are checked. A zero or negative limit decodes without complaint and
    // is left for the handler of the request to deal with.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getInt64(2, &greaterThanTextMessageId)
        || !args.getInt32(3, &maxTextMessagesLimit)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return LatestTextMessagesInRoomRequest();
    }
    return LatestTextMessagesInRoomRequest(
        requestId, roomId, greaterThanTextMessageId, maxTextMessagesLimit);
}

} // namespace client_server_protocol
