#pragma once

#include <QByteArray>
#include <QString>

/// One file attached to a mail. Null unless it has both content and a file name.
class EmailAttachment
{
public:
    EmailAttachment() = default;
    /// An empty MIME type becomes "application/octet-stream".
    EmailAttachment(const QByteArray& content, const QString& fileName, const QString& mimeType);
    /// Reads the whole file; a missing, unreadable or empty file gives a null attachment.
    static EmailAttachment fromFile(const QString& filePath);

    bool isNull() const { return m_isNull; }
    QString mimeType() const { return m_mimeType; }
    QString fileName() const { return m_fileName; }
    QByteArray content() const { return m_content; }

private:
    bool m_isNull = true;
    QString m_mimeType;
    QString m_fileName;
    QByteArray m_content;
};
