#pragma once

#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/text_messages/src/TextMessageSet.h"

namespace client_server_protocol {

/// Text messages by id; the wire form keeps only the lowest ids that fit the byte cap.
class TextMessagesResponse : public Response
{
public:
    /// The largest encoded message set that one response carries.
    static constexpr int MaxSerializedTextMessagesSize
        = int(NetworkMessageFrame::kMaxEncodedEntitiesPerAnswer);

    TextMessagesResponse();
    TextMessagesResponse(int requestId, const TextMessageSet& textMessages);
    ~TextMessagesResponse() override;

    const TextMessageSet& textMessages() const { return m_textMessages; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessagesResponse fromArgs(const ArgList& args);

private:
    TextMessageSet m_textMessages;
};

} // namespace client_server_protocol
