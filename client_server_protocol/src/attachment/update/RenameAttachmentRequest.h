/*
 * Declares the rename request and its reply. The request names the attachment by id and brings the
 * new file name; the reply has no field for a name, so the sender does not get the stored one
 * back.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QString>

namespace client_server_protocol {

class RenameAttachmentRequest : public Request
{
public:
    RenameAttachmentRequest();
    RenameAttachmentRequest(int requestId, qint64 attachmentId, const QString& attachmentFileName);
    ~RenameAttachmentRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }
    const QString& attachmentFileName() const { return m_attachmentFileName; }

    ArgList toArgs() const override;
    QString toString() const override;

    static RenameAttachmentRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    QString m_attachmentFileName;
};

// Passing the class itself as a template argument lets the shared base produce this type in
// decode(), while the message type sets it apart from other error-only replies.
class RenameAttachmentResponse : public ErrorOnlyResponse<RenameAttachmentResponse,
                                     NetworkMessageType::RenameAttachmentResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static RenameAttachmentResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
