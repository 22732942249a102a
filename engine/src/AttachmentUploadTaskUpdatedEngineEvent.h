/*
 * Holds an upload task twice by value, in its new and old states, so a listener can work out what
 * changed from the event alone.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"

#include <QString>
#include <QtGlobal>

class AttachmentUploadTaskUpdatedEngineEvent : public EngineEvent
{
public:
    AttachmentUploadTaskUpdatedEngineEvent(const AttachmentUploadTask& attachmentUploadTask,
        const AttachmentUploadTask& oldAttachmentUploadTask);

    QString toString() const override;

    AttachmentUploadTask m_attachmentUploadTask;
    AttachmentUploadTask m_oldAttachmentUploadTask;
};
