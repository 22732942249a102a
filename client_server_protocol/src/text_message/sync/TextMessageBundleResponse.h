#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/TextMessageSet.h"

namespace client_server_protocol {

/// Messages of several rooms. Nested sets that do not decode fail the message without a line
/// of its own: the serializers log why.
class TextMessageBundleResponse : public Response
{
public:
    TextMessageBundleResponse();
    TextMessageBundleResponse(
        int requestId, const TextMessageSet& textMessages, const AttachmentSet& attachments);
    ~TextMessageBundleResponse() override;

    const TextMessageSet& textMessages() const { return m_textMessages; }
    const AttachmentSet& attachments() const { return m_attachments; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessageBundleResponse fromArgs(const ArgList& args);

private:
    TextMessageSet m_textMessages;
    AttachmentSet m_attachments;
};

} // namespace client_server_protocol
