/*
 * Holds two download tasks by value, the new state and the old one, so a listener can compare them
 * without asking an engine.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"

#include <QString>
#include <QtGlobal>

class AttachmentDownloadTaskUpdatedEngineEvent : public EngineEvent
{
public:
    AttachmentDownloadTaskUpdatedEngineEvent(const AttachmentDownloadTask& attachmentDownloadTask,
        const AttachmentDownloadTask& oldAttachmentDownloadTask);

    QString toString() const override;

    AttachmentDownloadTask m_attachmentDownloadTask;
    AttachmentDownloadTask m_oldAttachmentDownloadTask;
};
