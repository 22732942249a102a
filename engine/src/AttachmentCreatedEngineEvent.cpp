/*
 * Tags the base with AttachmentCreated and copies the attachment and the flag into the event.
 */
#include "engine/src/AttachmentCreatedEngineEvent.h"

AttachmentCreatedEngineEvent::AttachmentCreatedEngineEvent(
    const Attachment& attachment, bool isNewlyCreated)
    : EngineEvent(EngineEventType::AttachmentCreated)
    , m_attachment(attachment)
    , m_isNewlyCreated(isNewlyCreated)
{ }
