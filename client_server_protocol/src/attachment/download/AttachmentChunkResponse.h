/*
 * Declares the response that pairs a block of file bytes with its attachment id, its offset and an
 * error.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QByteArray>

namespace client_server_protocol {

class AttachmentChunkResponse : public Response
{
public:
    AttachmentChunkResponse();
    // The data is taken by value, which is cheap because QByteArray copies share their bytes until
    // one of them is changed.
    AttachmentChunkResponse(int requestId, const ResponseError& error, qint64 attachmentId,
        qint64 offset, QByteArray data);
    ~AttachmentChunkResponse() override;

    qint64 attachmentId() const { return m_attachmentId; }
    qint64 offset() const { return m_offset; }
    const QByteArray& data() const { return m_data; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentChunkResponse fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    qint64 m_offset;
    QByteArray m_data;
};

} // namespace client_server_protocol
