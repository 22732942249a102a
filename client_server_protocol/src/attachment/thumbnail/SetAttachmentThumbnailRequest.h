/*
 * Declares the request that brings a new thumbnail for one attachment, and the reply to it, which
 * adds no fields to ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>

namespace client_server_protocol {

class SetAttachmentThumbnailRequest : public Request
{
public:
    SetAttachmentThumbnailRequest();
    SetAttachmentThumbnailRequest(
        int requestId, qint64 attachmentId, const QByteArray& thumbnailImageData);
    ~SetAttachmentThumbnailRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }
    // The reference points into this object, so copy the array if it has to outlive the request.
    const QByteArray& thumbnailImageData() const { return m_thumbnailImageData; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetAttachmentThumbnailRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    QByteArray m_thumbnailImageData;
};

class SetAttachmentThumbnailResponse : public ErrorOnlyResponse<SetAttachmentThumbnailResponse,
                                           NetworkMessageType::SetAttachmentThumbnailResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetAttachmentThumbnailResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so decode() is given this function's location and not one inside
        // the shared template.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
