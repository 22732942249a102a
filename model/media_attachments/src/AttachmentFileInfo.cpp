/*
 * Builds and prints the server's report on how much of an attachment's file it holds.
 */
#include "model/media_attachments/src/AttachmentFileInfo.h"

// These values equal a real report of an upload that has not begun, apart from the id; only
// isNull() tells the two apart for sure.
AttachmentFileInfo::AttachmentFileInfo()
    : m_isNull(true)
    , m_attachmentId(0)
    , m_isFileExistOnServer(false)
    , m_uploadedPartSize(0)
{ }

AttachmentFileInfo::AttachmentFileInfo(qint64 attachmentId, bool isFileExistOnServer,
    qint64 uploadedPartSize, const QByteArray& uploadedPartChecksum)
    : m_isNull(false)
    , m_attachmentId(attachmentId)
    , m_isFileExistOnServer(isFileExistOnServer)
    , m_uploadedPartSize(uploadedPartSize)
    , m_uploadedPartChecksum(uploadedPartChecksum)
{ }

QString AttachmentFileInfo::toString() const
{
    // The class name is fixed here: this log form does not go through ToStringHelper.
    if (m_isNull)
        return QStringLiteral("AttachmentFileInfo[Null]");
    // For id 7 with no file and no digest this gives AttachmentFileInfo[m_attachmentId=7,
    // m_isFileExistOnServer=false, m_uploadedPartSize=0, m_uploadedPartChecksum=].
    return QStringLiteral("AttachmentFileInfo[m_attachmentId=") + QString::number(m_attachmentId)
        + QStringLiteral(", m_isFileExistOnServer=")
        + (m_isFileExistOnServer ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(", m_uploadedPartSize=") + QString::number(m_uploadedPartSize)
        + QStringLiteral(", m_uploadedPartChecksum=")
        + QString::fromLatin1(m_uploadedPartChecksum.toHex()) + QLatin1Char(']');
}
