/*
 * Tags the base with AttachmentUpdated and copies the new attachment, then the old one.
 */
#include "engine/src/AttachmentUpdatedEngineEvent.h"

AttachmentUpdatedEngineEvent::AttachmentUpdatedEngineEvent(
    const Attachment& attachment, const Attachment& oldAttachment)
    : EngineEvent(EngineEventType::AttachmentUpdated)
    , m_attachment(attachment)
    , m_oldAttachment(oldAttachment)
{ }
