#pragma once

#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The id-to-last-modified map of a range of a room's messages; empty for a requester who is
/// not a member of the room. The storage cache reads a wide range in bounded steps across turns
/// of the event loop; the connection is held until it is answered, and the read is given up
/// when the connection goes.
class TextMessageIdToLastModifiedRequestHandler : public RequestHandler
{
public:
    explicit TextMessageIdToLastModifiedRequestHandler(
        const client_server_protocol::TextMessageIdToLastModifiedRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::TextMessageIdToLastModifiedRequest m_request;
};

/// One checksum per room of the requester, over the room's pages of the requested size; the
/// rooms of the lowest ids when their checksums do not all fit one answer. What the storage
/// cache does not know yet it computes over later turns of the event loop; the connection's
/// later requests wait behind the answer, so that they are answered in order.
class TextMessageSummaryChecksumsRequestHandler : public RequestHandler
{
public:
    explicit TextMessageSummaryChecksumsRequestHandler(
        const client_server_protocol::TextMessageSummaryChecksumsRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::TextMessageSummaryChecksumsRequest m_request;
};

} // namespace network_message_processor_impl
