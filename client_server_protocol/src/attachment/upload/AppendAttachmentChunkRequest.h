/*
 * Declares the request that delivers one chunk of an attachment's file together with its offset.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>

namespace client_server_protocol {

class AppendAttachmentChunkRequest : public Request
{
public:
    AppendAttachmentChunkRequest();
    AppendAttachmentChunkRequest(
        int requestId, qint64 attachmentId, qint64 chunkOffset, const QByteArray& chunkData);
    ~AppendAttachmentChunkRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }
    qint64 chunkOffset() const { return m_chunkOffset; }
    // Returned by reference to avoid a copy; it is valid only while the request lives.
    const QByteArray& chunkData() const { return m_chunkData; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AppendAttachmentChunkRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    // 64 bits wide, so offsets beyond 2 GiB can be expressed.
    qint64 m_chunkOffset;
    QByteArray m_chunkData;
};

} // namespace client_server_protocol
