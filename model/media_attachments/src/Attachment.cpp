/*
 * Builds, compares and prints the value that describes one file attached to a message. The default
 * constructor makes the null value and the full constructor a non-null one, and no setter changes
 * that flag. Only the last-modified time can be set later; any other change means building a new
 * object.
 */
#include "model/media_attachments/src/Attachment.h"

#include "foundation/prime/src/ToStringHelper.h"

// The null attachment still carries an upload-in-progress state, for which
// isShowProgressToUserRequired() is true, so test isNull() before using the state.
Attachment::Attachment()
    : m_isNull(true)
    , m_attachmentId(0)
    , m_textMessageId(0)
    , m_roomId(0)
    , m_attachmentState(AttachmentState::UploadFromClientToServerInProgress)
    , m_fileSize(0)
    , m_createdUtcMillis(0)
    , m_lastModifiedUtcMillis(0)
{ }

// Nothing is checked: the object is non-null even when every id is 0.
Attachment::Attachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId,
    AttachmentState attachmentState, const QString& fileName, qint64 fileSize,
    const QByteArray& fileChecksum, const AttachmentProperties& properties, qint64 createdUtcMillis,
    qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_attachmentId(attachmentId)
    , m_textMessageId(textMessageId)
    , m_roomId(roomId)
    , m_attachmentState(attachmentState)
    , m_fileName(fileName)
    , m_fileSize(fileSize)
    , m_fileChecksum(fileChecksum)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{ }

void Attachment::setLastModifiedUtcMillis(qint64 lastModifiedUtcMillis)
{
    m_lastModifiedUtcMillis = lastModifiedUtcMillis;
}

// The null flag is not compared either, so two null attachments, with all their ids 0, count as
// equal.
bool Attachment::isEqualByDatabaseKeys(const Attachment& a, const Attachment& b)
{
    return a.m_attachmentId == b.m_attachmentId && a.m_textMessageId == b.m_textMessageId
        && a.m_roomId == b.m_roomId;
}

QString Attachment::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_attachmentState.name()"), m_attachmentState.name());
    helper.append(QStringLiteral("m_fileName"), m_fileName);
    helper.append(QStringLiteral("m_fileSize"), m_fileSize);
    // The digest is raw bytes and not printable, so it is logged as hex: 20 bytes of SHA-1 give 40
    // characters.
    helper.append(QStringLiteral("QString(m_fileChecksum.toHex())"),
        QString::fromLatin1(m_fileChecksum.toHex()));
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    helper.append(QStringLiteral("m_createdUtcMillis"), m_createdUtcMillis);
    helper.append(QStringLiteral("m_lastModifiedUtcMillis"), m_lastModifiedUtcMillis);
    return helper.toString();
}
