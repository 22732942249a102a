/*
 * Holds the deleted upload task by value, since an id alone may no longer lead to it.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"

#include <QString>
#include <QtGlobal>

class AttachmentUploadTaskDeletedEngineEvent : public EngineEvent
{
public:
    explicit AttachmentUploadTaskDeletedEngineEvent(
        const AttachmentUploadTask& deletedAttachmentUploadTask);

    QString toString() const override;

    AttachmentUploadTask m_deletedAttachmentUploadTask;
};
