/*
 * Asks for one room's attachments divided into pages, with the page size chosen by the sender.
 * AttachmentPagesResponse is the answer.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class AttachmentPagesRequest : public Request
{
public:
    AttachmentPagesRequest();
    AttachmentPagesRequest(int requestId, qint64 roomId, qint32 attachmentsPerPage);
    ~AttachmentPagesRequest() override;

    qint64 roomId() const { return m_roomId; }
    // How many attachments make up one page; 0 in the null request.
    qint32 attachmentsPerPage() const { return m_attachmentsPerPage; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentPagesRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint32 m_attachmentsPerPage;
};

} // namespace client_server_protocol
