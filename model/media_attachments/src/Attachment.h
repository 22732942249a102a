#pragma once

#include "model/media_attachments/src/AttachmentProperties.h"
#include "model/media_attachments/src/AttachmentState.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// A file attached to a text message: its ids, upload state, name, size, digest, properties
/// and times. Compared only through isEqualByDatabaseKeys.
class Attachment
{
public:
    Attachment();
    Attachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId,
        AttachmentState attachmentState, const QString& fileName, qint64 fileSize,
        const QByteArray& fileChecksum, const AttachmentProperties& properties,
        qint64 createdUtcMillis, qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 attachmentId() const { return m_attachmentId; }
    qint64 textMessageId() const { return m_textMessageId; }
    qint64 roomId() const { return m_roomId; }
    AttachmentState attachmentState() const { return m_attachmentState; }
    QString fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_fileSize; }
    /// The SHA-1 digest of the file as raw bytes; empty until the uploader sets it.
    QByteArray fileChecksum() const { return m_fileChecksum; }
    AttachmentProperties properties() const { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    void setLastModifiedUtcMillis(qint64 lastModifiedUtcMillis);

    /// True when the attachment, message and room ids agree; nothing else is compared, so a
    /// false result tells a move to another message or room from a plain update.
    static bool isEqualByDatabaseKeys(const Attachment& a, const Attachment& b);

    QString toString() const;

private:
    bool m_isNull;
    qint64 m_attachmentId;
    qint64 m_textMessageId;
    qint64 m_roomId;
    AttachmentState m_attachmentState;
    QString m_fileName;
    qint64 m_fileSize;
    QByteArray m_fileChecksum;
    AttachmentProperties m_properties;
    qint64 m_createdUtcMillis;
    qint64 m_lastModifiedUtcMillis;
};
