#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/Attachment.h"

namespace client_server_protocol {

/// The created attachment. Never carries an error: a decoded response drops the one on the wire.
class CreateAttachmentResponse : public Response
{
public:
    CreateAttachmentResponse();
    CreateAttachmentResponse(int requestId, const Attachment& attachment);
    ~CreateAttachmentResponse() override;

    const Attachment& attachment() const { return m_attachment; }

    ArgList toArgs() const override;
    QString toString() const override;

    static CreateAttachmentResponse fromArgs(const ArgList& args);

private:
    Attachment m_attachment;
};

} // namespace client_server_protocol
