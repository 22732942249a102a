/*
 * Declares the thumbnail request, whose only data besides the request id is the attachment id.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class AttachmentThumbnailRequest : public Request
{
public:
    AttachmentThumbnailRequest();
    AttachmentThumbnailRequest(int requestId, qint64 attachmentId);
    ~AttachmentThumbnailRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }

    ArgList toArgs() const override;
    QString toString() const override;

    // Returns by value even on failure, so callers have to check the result and not wait for an
    // exception.
    static AttachmentThumbnailRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
};

} // namespace client_server_protocol
