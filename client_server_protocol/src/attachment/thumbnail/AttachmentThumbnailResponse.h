/*
 * Declares the reply that carries an attachment's thumbnail as encoded bytes, next to the
 * attachment id and the ResponseError handed to the constructor.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QByteArray>

namespace client_server_protocol {

class AttachmentThumbnailResponse : public Response
{
public:
    AttachmentThumbnailResponse();
    AttachmentThumbnailResponse(int requestId, const ResponseError& error, qint64 attachmentId,
        const QByteArray& thumbnailImageData);
    ~AttachmentThumbnailResponse() override;

    qint64 attachmentId() const { return m_attachmentId; }
    const QByteArray& thumbnailImageData() const { return m_thumbnailImageData; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentThumbnailResponse fromArgs(const ArgList& args);

private:
    // Has no initializer here, so both constructors have to set it.
    qint64 m_attachmentId;
    QByteArray m_thumbnailImageData;
};

} // namespace client_server_protocol
