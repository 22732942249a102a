#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// On which side of the boundary message a page of history lies.
enum class MessageFetchDirection : qint32 {
    /// The messages with the highest ids below the boundary.
    Previous = 0,
    /// The messages with the lowest ids above the boundary.
    Next = 1,
};

/// One page of the history of a room or of one discussion, on one side of a boundary message.
class TextMessagesInRoomRequest : public Request
{
public:
    TextMessagesInRoomRequest();
    TextMessagesInRoomRequest(int requestId, qint64 roomId, qint64 parentTextMessageId,
        qint64 boundaryTextMessageId, qint32 maxTextMessagesLimit, MessageFetchDirection direction);
    ~TextMessagesInRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 parentTextMessageId() const { return m_parentTextMessageId; }
    qint64 boundaryTextMessageId() const { return m_boundaryTextMessageId; }
    qint32 maxTextMessagesLimit() const { return m_maxTextMessagesLimit; }
    MessageFetchDirection direction() const { return m_direction; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessagesInRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_parentTextMessageId;
    qint64 m_boundaryTextMessageId;
    qint32 m_maxTextMessagesLimit;
    MessageFetchDirection m_direction;
};

} // namespace client_server_protocol
