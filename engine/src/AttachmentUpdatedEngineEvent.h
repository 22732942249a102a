/*
 * Holds an attachment by value in its new and old states; toString() is left to the base class.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/media_attachments/src/Attachment.h"

#include <QString>
#include <QtGlobal>

class AttachmentUpdatedEngineEvent : public EngineEvent
{
public:
    AttachmentUpdatedEngineEvent(const Attachment& attachment, const Attachment& oldAttachment);

    Attachment m_attachment;
    Attachment m_oldAttachment;
};
