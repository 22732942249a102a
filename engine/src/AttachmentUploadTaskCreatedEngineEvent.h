/*
 * Keeps the upload task and the attachment by value, so listeners need no lookup and a copied
 * event outlives its emission.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"

#include <QString>
#include <QtGlobal>

class AttachmentUploadTaskCreatedEngineEvent : public EngineEvent
{
public:
    AttachmentUploadTaskCreatedEngineEvent(
        const AttachmentUploadTask& attachmentUploadTask, const Attachment& attachment);

    QString toString() const override;

    AttachmentUploadTask m_attachmentUploadTask;
    Attachment m_attachment;
};
