/*
 * Answers AttachmentIdToLastModifiedRequest for one room. The requested range travels back beside
 * the map, so the response shows which ids were asked about without the request at hand.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"

namespace client_server_protocol {

class AttachmentIdToLastModifiedResponse : public Response
{
public:
    AttachmentIdToLastModifiedResponse();
    AttachmentIdToLastModifiedResponse(int requestId, qint64 roomId,
        const EntityIdRange& requestedAttachmentIdRange,
        const EntityIdToLastModifiedMap& attachmentIdToLastModifiedMap);
    ~AttachmentIdToLastModifiedResponse() override;

    qint64 roomId() const { return m_roomId; }
    const EntityIdRange& requestedAttachmentIdRange() const { return m_requestedAttachmentIdRange; }
    // Refers into the response, as does the range above. Binding it to a temporary, as in
    // fromArgs(args).attachmentIdToLastModifiedMap(), leaves a dangling reference.
    const EntityIdToLastModifiedMap& attachmentIdToLastModifiedMap() const
    {
        return m_attachmentIdToLastModifiedMap;
    }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentIdToLastModifiedResponse fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    EntityIdRange m_requestedAttachmentIdRange;
    EntityIdToLastModifiedMap m_attachmentIdToLastModifiedMap;
};

} // namespace client_server_protocol
