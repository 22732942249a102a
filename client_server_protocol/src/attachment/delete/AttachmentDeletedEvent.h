/*
 * Declares the event that tells which attachment was deleted, by id alone.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

class AttachmentDeletedEvent : public NetworkMessage
{
public:
    AttachmentDeletedEvent();
    // Explicit, so a plain integer is not taken for an event by accident.
    explicit AttachmentDeletedEvent(qint64 attachmentId);
    ~AttachmentDeletedEvent() override;

    qint64 attachmentId() const { return m_attachmentId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentDeletedEvent fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
};

} // namespace client_server_protocol
