/*
 * Declares the response that holds an attachment set and converts itself to and from an argument
 * list.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/AttachmentSet.h"

namespace client_server_protocol {

class AttachmentsResponse : public Response
{
public:
    AttachmentsResponse();
    AttachmentsResponse(int requestId, const AttachmentSet& attachments);
    ~AttachmentsResponse() override;

    // The reference points into this response, so copy the set if it must outlive the message.
    const AttachmentSet& attachments() const { return m_attachments; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentsResponse fromArgs(const ArgList& args);

private:
    AttachmentSet m_attachments;
};

} // namespace client_server_protocol
