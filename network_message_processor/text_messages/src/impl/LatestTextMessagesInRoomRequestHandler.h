#pragma once

#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The newest messages of a room above a given id, comments included, with their attachments.
class LatestTextMessagesInRoomRequestHandler : public RequestHandler
{
public:
    explicit LatestTextMessagesInRoomRequestHandler(
        const client_server_protocol::LatestTextMessagesInRoomRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::LatestTextMessagesInRoomRequest m_request;
};

} // namespace network_message_processor_impl
