#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/TextMessageSet.h"

namespace client_server_protocol {

/// The newest messages of a room with their attachments. Element 3 is an always empty
/// placeholder that clients skip.
class LatestTextMessagesInRoomResponse : public Response
{
public:
    LatestTextMessagesInRoomResponse();
    LatestTextMessagesInRoomResponse(int requestId, qint64 roomId,
        const TextMessageSet& textMessages, const AttachmentSet& attachments);
    ~LatestTextMessagesInRoomResponse() override;

    qint64 roomId() const { return m_roomId; }
    const TextMessageSet& textMessages() const { return m_textMessages; }
    const AttachmentSet& attachments() const { return m_attachments; }

    ArgList toArgs() const override;
    QString toString() const override;

    static LatestTextMessagesInRoomResponse fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    TextMessageSet m_textMessages;
    AttachmentSet m_attachments;
};

} // namespace client_server_protocol
