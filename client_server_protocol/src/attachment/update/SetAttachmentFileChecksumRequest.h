/*
 * Declares the request that brings a checksum for an attachment's file, and its error-only reply.
 * The request gets its values from a constructor, directly or through fromArgs(), and has no
 * setters.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>

namespace client_server_protocol {

class SetAttachmentFileChecksumRequest : public Request
{
public:
    SetAttachmentFileChecksumRequest();
    SetAttachmentFileChecksumRequest(
        int requestId, qint64 attachmentId, const QByteArray& attachmentFileChecksum);
    ~SetAttachmentFileChecksumRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }
    const QByteArray& attachmentFileChecksum() const { return m_attachmentFileChecksum; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetAttachmentFileChecksumRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    // QByteArray is implicitly shared, so this shares the caller's buffer until either side is
    // modified; a later change to the caller's array does not show here.
    QByteArray m_attachmentFileChecksum;
};

class SetAttachmentFileChecksumResponse
    : public ErrorOnlyResponse<SetAttachmentFileChecksumResponse,
          NetworkMessageType::SetAttachmentFileChecksumResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetAttachmentFileChecksumResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
