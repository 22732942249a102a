/*
 * Packs the query for one page of messages into six positional arguments and unpacks it again. The
 * order is request id, room id, parent message id, boundary message id, limit and direction, fixed
 * by the append calls in toArgs() and repeated as index numbers in fromArgs(). Inserting a field
 * anywhere but at the end shifts the later indexes. Values are passed through without a range
 * check, so the code that handles the request sees the limit and the ids just as they were sent.
 */
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// All numbers are 0 and the direction is Previous, so even the request returned after a failed
// decode has defined values in each field.
TextMessagesInRoomRequest::TextMessagesInRoomRequest()
    : Request(NetworkMessageType::TextMessagesInRoomRequest)
    , m_roomId(0)
    , m_parentTextMessageId(0)
    , m_boundaryTextMessageId(0)
    , m_maxTextMessagesLimit(0)
    , m_direction(MessageFetchDirection::Previous)
{ }

TextMessagesInRoomRequest::TextMessagesInRoomRequest(int requestId, qint64 roomId,
    qint64 parentTextMessageId, qint64 boundaryTextMessageId, qint32 maxTextMessagesLimit,
    MessageFetchDirection direction)
    : Request(NetworkMessageType::TextMessagesInRoomRequest, requestId)
    , m_roomId(roomId)
    , m_parentTextMessageId(parentTextMessageId)
    , m_boundaryTextMessageId(boundaryTextMessageId)
    , m_maxTextMessagesLimit(maxTextMessagesLimit)
    , m_direction(direction)
{ }

TextMessagesInRoomRequest::~TextMessagesInRoomRequest() = default;

ArgList TextMessagesInRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_parentTextMessageId);
    args.appendInt64(m_boundaryTextMessageId);
    args.appendInt32(m_maxTextMessagesLimit);
    // The direction travels as a Bool and not as its enum number: Next is true, and anything else
    // is false, which fromArgs() turns back into Previous. A further direction would need a
    // different encoding.
    args.appendBool(m_direction == MessageFetchDirection::Next);
    return args;
}

QString TextMessagesInRoomRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_parentTextMessageId"), m_parentTextMessageId);
    helper.append(QStringLiteral("m_boundaryTextMessageId"), m_boundaryTextMessageId);
    helper.append(QStringLiteral("m_maxTextMessagesLimit"), m_maxTextMessagesLimit);
    helper.append(QStringLiteral("m_direction"),
        m_direction == MessageFetchDirection::Next ? QStringLiteral("Next")
                                                   : QStringLiteral("Previous"));
    return helper.toString();
}

TextMessagesInRoomRequest TextMessagesInRoomRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 parentTextMessageId = 0;
    qint64 boundaryTextMessageId = 0;
    qint32 maxTextMessagesLimit = 0;
    bool directionValue = false;
    // The getter used at each index has to match the type appended there; the limit at index 4 is
    // an Int32 between Int64 ids and a Bool.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getInt64(2, &parentTextMessageId) || !args.getInt64(3, &boundaryTextMessageId)
        || !args.getInt32(4, &maxTextMessagesLimit) || !args.getBool(5, &directionValue)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagesInRoomRequest();
    }
    const MessageFetchDirection direction
        = directionValue ? MessageFetchDirection::Next : MessageFetchDirection::Previous;
    return TextMessagesInRoomRequest(requestId, roomId, parentTextMessageId, boundaryTextMessageId,
        maxTextMessagesLimit, direction);
}

} // namespace client_server_protocol
