/*
 * Tags the base with AttachmentDeleted and stores two ids; both are qint64, so swapped arguments
 * still compile.
 */
#include "engine/src/AttachmentDeletedEngineEvent.h"

AttachmentDeletedEngineEvent::AttachmentDeletedEngineEvent(
    qint64 attachmentId, qint64 textMessageId)
    : EngineEvent(EngineEventType::AttachmentDeleted)
    , m_attachmentId(attachmentId)
    , m_textMessageId(textMessageId)
{ }
