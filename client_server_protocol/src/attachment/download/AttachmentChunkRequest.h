#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// One chunk of an attachment file; a list without the length asks for 1,024,000 bytes.
class AttachmentChunkRequest : public Request
{
public:
    AttachmentChunkRequest();
    AttachmentChunkRequest(
        int requestId, qint64 attachmentId, qint64 dataChunkOffset, qint32 dataChunkLength);
    ~AttachmentChunkRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }
    qint64 dataChunkOffset() const { return m_dataChunkOffset; }
    qint32 dataChunkLength() const { return m_dataChunkLength; }

    /// The length asked, within the largest data a frame carries.
    qint64 answerDataSize() const override;
    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentChunkRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    qint64 m_dataChunkOffset;
    qint32 m_dataChunkLength;
};

} // namespace client_server_protocol
