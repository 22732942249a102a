/*
 * Holds an attachment by value with the caller's isNewlyCreated flag; toString() is left to the
 * base class.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/media_attachments/src/Attachment.h"

#include <QString>
#include <QtGlobal>

class AttachmentCreatedEngineEvent : public EngineEvent
{
public:
    AttachmentCreatedEngineEvent(const Attachment& attachment, bool isNewlyCreated);

    Attachment m_attachment;
    bool m_isNewlyCreated;
};
