#pragma once

#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// One page of a room's history (or of one discussion) on one side of a boundary message, with
/// the page's attachments and the comment count of each message.
class TextMessagesInRoomRequestHandler : public RequestHandler
{
public:
    explicit TextMessagesInRoomRequestHandler(
        const client_server_protocol::TextMessagesInRoomRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::TextMessagesInRoomRequest m_request;
};

} // namespace network_message_processor_impl
