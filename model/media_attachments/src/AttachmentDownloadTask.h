#pragma once

#include "model/media_attachments/src/AttachmentDownloadTaskState.h"

#include <QString>
#include <QtGlobal>

/// Ties an attachment to the local file that it is downloaded into, with the download's state.
class AttachmentDownloadTask
{
public:
    AttachmentDownloadTask();
    AttachmentDownloadTask(
        qint64 attachmentId, const QString& filePathName, AttachmentDownloadTaskState state);

    bool isNull() const { return m_isNull; }
    qint64 attachmentId() const { return m_attachmentId; }
    QString filePathName() const { return m_filePathName; }
    AttachmentDownloadTaskState state() const { return m_state; }

    QString toString() const;

private:
    bool m_isNull;
    qint64 m_attachmentId;
    QString m_filePathName;
    AttachmentDownloadTaskState m_state;
};
