#pragma once

#include "engine/src/EngineEvent.h"
#include "model/src/Attachment.h"
#include "model/src/AttachmentDownloadTask.h"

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
