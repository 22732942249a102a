/*
 * Declares the query for messages of a room, bounded by a message id and a limit, with no setters
 * for its fields.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class LatestTextMessagesInRoomRequest : public Request
{
public:
    LatestTextMessagesInRoomRequest();
    LatestTextMessagesInRoomRequest(
        int requestId, qint64 roomId, qint64 greaterThanTextMessageId, qint32 maxTextMessagesLimit);
    ~LatestTextMessagesInRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 greaterThanTextMessageId() const { return m_greaterThanTextMessageId; }
    qint32 maxTextMessagesLimit() const { return m_maxTextMessagesLimit; }

    ArgList toArgs() const override;
    QString toString() const override;

    static LatestTextMessagesInRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_greaterThanTextMessageId;
    // A 32-bit value, unlike the two ids, and written with appendInt32(); changing its width
    // changes the layout of the arguments.
    qint32 m_maxTextMessagesLimit;
};

} // namespace client_server_protocol
