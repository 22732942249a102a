#pragma once

#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

class EntityIdRange;
class EntityIdToLastModifiedMap;

namespace network_message_processor_impl {

/// The id-to-last-modified map of a range of a room's messages; empty for a requester who is
/// not a member of the room.
class TextMessageIdToLastModifiedRequestHandler : public RequestHandler
{
public:
    explicit TextMessageIdToLastModifiedRequestHandler(
        const client_server_protocol::TextMessageIdToLastModifiedRequest& request);

    client_server_protocol::Response* handle() override;

    /// A map longer than AnswerSizeLimits::MaxIdToLastModifiedEntries is cut to its lowest
    /// entries and the range narrowed to end at the last of them, so that the client reconciles
    /// only what the answer covers and asks again from there.
    static void cropToAnswerSize(EntityIdToLastModifiedMap* map, EntityIdRange* range);

private:
    client_server_protocol::TextMessageIdToLastModifiedRequest m_request;
};

/// One checksum per room of the requester, over the room's pages of the requested size.
class TextMessageSummaryChecksumsRequestHandler : public RequestHandler
{
public:
    explicit TextMessageSummaryChecksumsRequestHandler(
        const client_server_protocol::TextMessageSummaryChecksumsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::TextMessageSummaryChecksumsRequest m_request;
};

} // namespace network_message_processor_impl
