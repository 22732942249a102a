/*
 * Declares the event that carries a whole Attachment and not a list of changed fields. It derives
 * from NetworkMessage directly and not from Request, so it has no request id.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/Attachment.h"

namespace client_server_protocol {

class AttachmentChangedEvent : public NetworkMessage
{
public:
    AttachmentChangedEvent();
    explicit AttachmentChangedEvent(const Attachment& attachment);
    ~AttachmentChangedEvent() override;

    const Attachment& attachment() const { return m_attachment; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentChangedEvent fromArgs(const ArgList& args);

private:
    Attachment m_attachment;
};

} // namespace client_server_protocol
