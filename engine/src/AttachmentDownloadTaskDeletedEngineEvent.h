/*
 * Holds the deleted download task itself rather than its id, so listeners can read it without a
 * lookup.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"

#include <QString>
#include <QtGlobal>

class AttachmentDownloadTaskDeletedEngineEvent : public EngineEvent
{
public:
    explicit AttachmentDownloadTaskDeletedEngineEvent(
        const AttachmentDownloadTask& deletedAttachmentDownloadTask);

    QString toString() const override;

    AttachmentDownloadTask m_deletedAttachmentDownloadTask;
};
