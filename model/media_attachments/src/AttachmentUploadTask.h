#pragma once

#include "model/media_attachments/src/AttachmentUploadTaskState.h"

#include <QString>
#include <QtGlobal>

/// Ties an attachment to the local file that it is uploaded from, with the upload's state.
class AttachmentUploadTask
{
public:
    AttachmentUploadTask();
    AttachmentUploadTask(
        qint64 attachmentId, const QString& filePathName, AttachmentUploadTaskState state);

    bool isNull() const { return m_isNull; }
    qint64 attachmentId() const { return m_attachmentId; }
    QString filePathName() const { return m_filePathName; }
    AttachmentUploadTaskState state() const { return m_state; }

    QString toString() const;

private:
    bool m_isNull;
    qint64 m_attachmentId;
    QString m_filePathName;
    AttachmentUploadTaskState m_state;
};
