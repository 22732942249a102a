/*
 * Asks when the attachments of one room, within a range of ids, were last modified. The values
 * come in through the constructor or fromArgs(), and there are no setters.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "model/users_rooms/src/EntityIdRange.h"

namespace client_server_protocol {

class AttachmentIdToLastModifiedRequest : public Request
{
public:
    AttachmentIdToLastModifiedRequest();
    AttachmentIdToLastModifiedRequest(
        int requestId, qint64 roomId, const EntityIdRange& attachmentIdRange);
    ~AttachmentIdToLastModifiedRequest() override;

    qint64 roomId() const { return m_roomId; }
    // Refers into the request, so copy the range if it has to outlive the request.
    const EntityIdRange& attachmentIdRange() const { return m_attachmentIdRange; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentIdToLastModifiedRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    EntityIdRange m_attachmentIdRange;
};

} // namespace client_server_protocol
