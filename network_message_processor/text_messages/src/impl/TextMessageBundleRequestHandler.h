#pragma once

#include "client_server_protocol/src/text_message/sync/TextMessageBundleRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

class TextMessagesWithAttachments;

/// The messages of several of the requester's rooms from a minimum id upward, comments
/// included, in ascending room id, at most 1000 in one answer.
class TextMessageBundleRequestHandler : public RequestHandler
{
public:
    explicit TextMessageBundleRequestHandler(
        const client_server_protocol::TextMessageBundleRequest& request);

    void startAndDeleteLater() override;

private:
    /// False when the answer is full and no further room is to be served.
    bool textMessagesWithTheirAttachments(
        qint64 roomId, qint64 minTextMessageId, TextMessagesWithAttachments* bundle) const;

    client_server_protocol::TextMessageBundleRequest m_request;
};

} // namespace network_message_processor_impl
