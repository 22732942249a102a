/*
 * Builds attachments from bytes or from a file; fromFile() ends in the constructor, which decides
 * whether the result is null.
 */
#include "email_kit/src/EmailAttachment.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

EmailAttachment::EmailAttachment(
    const QByteArray& content, const QString& fileName, const QString& mimeType)
{
    // Returning early leaves m_isNull at its default of true and the other fields empty.
    if (content.isEmpty() || fileName.isEmpty()) {
        return;
    }
    m_isNull = false;
    m_content = content;
    m_fileName = fileName;
    m_mimeType = mimeType.isEmpty() ? QStringLiteral("application/octet-stream") : mimeType;
}

EmailAttachment EmailAttachment::fromFile(const QString& filePath)
{
    if (filePath.isEmpty()) {
        return EmailAttachment();
    }
    QFile file(filePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        return EmailAttachment();
    }
    const QByteArray content = file.readAll();
    file.close();
    if (content.isEmpty()) {
        return EmailAttachment();
    }
    // Uses both name and bytes, so content can settle what the extension leaves open.
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(filePath, content);
    const QString mimeType
        = type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
    // Only the base name is kept, without the directory.
    return EmailAttachment(content, QFileInfo(filePath).fileName(), mimeType);
}
