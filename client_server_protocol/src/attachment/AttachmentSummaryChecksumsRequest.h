/*
 * Asks for a checksum per room over its attachments. It carries a page size but no room id, unlike
 * AttachmentPagesRequest, which is about a single room.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class AttachmentSummaryChecksumsRequest : public Request
{
public:
    AttachmentSummaryChecksumsRequest();
    AttachmentSummaryChecksumsRequest(int requestId, qint32 attachmentsPerPage);
    ~AttachmentSummaryChecksumsRequest() override;

    qint32 attachmentsPerPage() const { return m_attachmentsPerPage; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentSummaryChecksumsRequest fromArgs(const ArgList& args);

private:
    qint32 m_attachmentsPerPage;
};

} // namespace client_server_protocol
