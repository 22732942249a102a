#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// What the server holds of an attachment's file, so that an interrupted upload can resume.
class AttachmentFileInfo
{
public:
    AttachmentFileInfo();
    AttachmentFileInfo(qint64 attachmentId, bool isFileExistOnServer, qint64 uploadedPartSize,
        const QByteArray& uploadedPartChecksum);

    bool isNull() const { return m_isNull; }
    qint64 attachmentId() const { return m_attachmentId; }
    bool isFileExistOnServer() const { return m_isFileExistOnServer; }
    qint64 uploadedPartSize() const { return m_uploadedPartSize; }
    /// The digest of the uploaded part as raw bytes.
    QByteArray uploadedPartChecksum() const { return m_uploadedPartChecksum; }

    QString toString() const;

private:
    bool m_isNull;
    qint64 m_attachmentId;
    bool m_isFileExistOnServer;
    qint64 m_uploadedPartSize;
    QByteArray m_uploadedPartChecksum;
};
