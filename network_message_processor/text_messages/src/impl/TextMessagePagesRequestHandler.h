#pragma once

#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The page list of a room's messages, empty for a requester who is not a member of the room.
/// The storage computes it in bounded steps across turns of the event loop and keeps it with
/// the room's summary checksums; the connection is held until it is answered.
class TextMessagePagesRequestHandler : public RequestHandler
{
public:
    explicit TextMessagePagesRequestHandler(
        const client_server_protocol::TextMessagePagesRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::TextMessagePagesRequest m_request;
};

} // namespace network_message_processor_impl
