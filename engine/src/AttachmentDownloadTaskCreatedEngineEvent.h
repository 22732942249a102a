/*
 * Keeps the download task and the attachment by value, so a copied event stays complete after the
 * emission that delivered it has ended.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"

#include <QString>
#include <QtGlobal>

class AttachmentDownloadTaskCreatedEngineEvent : public EngineEvent
{
public:
    AttachmentDownloadTaskCreatedEngineEvent(
        const AttachmentDownloadTask& attachmentDownloadTask, const Attachment& attachment);

    QString toString() const override;

    AttachmentDownloadTask m_attachmentDownloadTask;
    Attachment m_attachment;
};
