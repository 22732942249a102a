/*
 * Declares the event that holds a complete attachment, so a receiver can use it without asking for
 * the record by id.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/Attachment.h"

namespace client_server_protocol {

class AttachmentCreatedEvent : public NetworkMessage
{
public:
    AttachmentCreatedEvent();
    // Explicit, so an Attachment does not silently turn into an event.
    explicit AttachmentCreatedEvent(const Attachment& attachment);
    ~AttachmentCreatedEvent() override;

    const Attachment& attachment() const { return m_attachment; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentCreatedEvent fromArgs(const ArgList& args);

private:
    Attachment m_attachment;
};

} // namespace client_server_protocol
