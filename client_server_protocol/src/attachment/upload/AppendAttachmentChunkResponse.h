#pragma once

#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkError.h"
#include "client_server_protocol/src/core/Response.h"

#include <QMetaType>

namespace client_server_protocol {

/// The outcome of one appended chunk. Its own m_error (the append outcome) stands beside the
/// inherited ResponseError, which it never writes: element 1 is always empty.
class AppendAttachmentChunkResponse : public Response
{
public:
    AppendAttachmentChunkResponse();
    AppendAttachmentChunkResponse(
        int requestId, qint64 attachmentId, AppendAttachmentChunkError error);
    ~AppendAttachmentChunkResponse() override;

    qint64 attachmentId() const { return m_attachmentId; }

    AppendAttachmentChunkError appendAttachmentChunkError() const { return m_error; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AppendAttachmentChunkResponse fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    AppendAttachmentChunkError m_error;
};

} // namespace client_server_protocol

// Carried by queued signals of the attachment file storage.
Q_DECLARE_METATYPE(client_server_protocol::AppendAttachmentChunkResponse)
