/*
 * Answers AttachmentPagesRequest with the pages of one room. The page size is not a field of its
 * own here, so a receiver that needs it must take it from the request.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/EntityPageList.h"

namespace client_server_protocol {

class AttachmentPagesResponse : public Response
{
public:
    AttachmentPagesResponse();
    AttachmentPagesResponse(int requestId, qint64 roomId, const EntityPageList& attachmentPages);
    ~AttachmentPagesResponse() override;

    qint64 roomId() const { return m_roomId; }
    // Valid as long as the response lives; copy the list to keep it longer.
    const EntityPageList& attachmentPages() const { return m_attachmentPages; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentPagesResponse fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    EntityPageList m_attachmentPages;
};

} // namespace client_server_protocol
