/*
 * Declares the delete request together with its response, which brings back no data of its own.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class DeleteAttachmentRequest : public Request
{
public:
    DeleteAttachmentRequest();
    DeleteAttachmentRequest(int requestId, qint64 attachmentId);
    ~DeleteAttachmentRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static DeleteAttachmentRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
};

// Passes itself and its message type to the shared template and inherits the constructors, so only
// fromArgs is written here.
class DeleteAttachmentResponse : public ErrorOnlyResponse<DeleteAttachmentResponse,
                                     NetworkMessageType::DeleteAttachmentResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static DeleteAttachmentResponse fromArgs(const ArgList& args)
    {
        // The Qt macros expand here, so decode is given this function's location and not one in
        // the shared template.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
