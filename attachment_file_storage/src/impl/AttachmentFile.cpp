/*
 * Gives chunked write and read access to one file through a single QFile shared by both
 * directions. A write makes sure the file is open for writing, cuts it back to the chunk's offset
 * if it is longer, checks offset and total size, and only then seeks and writes. A read uses the
 * file in whatever mode it is already open. Both directions move the same file position, so each
 * call seeks for itself.
 */
#include "attachment_file_storage/src/impl/AttachmentFile.h"

#include "attachment_file_storage/src/impl/AttachmentStorageUtil.h"

#include <QByteArray>
#include <QDebug>

namespace attachment_file_storage_impl {

AttachmentFile::AttachmentFile(qint64 attachmentId, const QString& filePathName)
    : m_attachmentId(attachmentId)
    , m_file(filePathName)
{ }

AttachmentFile::~AttachmentFile() { m_file.close(); }

// The offset must end up equal to the file size, which rules out gaps. With 100 bytes stored, a
// chunk at 100 is appended, a chunk at 60 first cuts the file to 60 bytes and replaces the rest,
// and a chunk at 120 gets `WrongChunkOffsetError`.
AppendAttachmentChunkError AttachmentFile::writeAttachmentChunk(qint64 chunkOffset,
    const QByteArray& chunkData, qint64 attachmentFileSizeReportedByClient, qint64* actuallyWritten)
{
    *actuallyWritten = 0;
    const QString path = m_file.fileName();
    // A read between two chunks leaves the file open read-only; reopening it for writing keeps
    // the upload going instead of failing it.
    if (m_file.isOpen() && !m_file.isWritable())
        m_file.close();
    if (!m_file.isOpen()) {
        const QString dirPath = AttachmentStorageUtil::directoryOf(path);
        if (!AttachmentStorageUtil::ensurePath(dirPath)) {
            qCritical() << "Cannot create directory:" << dirPath;
            return AppendAttachmentChunkError::FileWriteError;
        }
        // ReadWrite creates a missing file but does not truncate an existing one, so an upload
        // goes on after the file was closed in between. The permissions apply only to a file
        // created here.
        if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered,
                AttachmentStorageUtil::kFilePermissions)) {
            qCritical() << "Cannot open the file for read/write:" << path << ";"
                        << m_file.errorString();
            return AppendAttachmentChunkError::FileWriteError;
        }
    }
    // A negative offset is kept away from the resize and is refused further down.
    if (chunkOffset >= 0 && chunkOffset < m_file.size() && !m_file.resize(chunkOffset)) {
        qCritical() << "Cannot resize file:" << path << ";" << m_file.errorString()
                    << "; chunkOffset:" << chunkOffset << "; m_file.size():" << m_file.size();
        return AppendAttachmentChunkError::FileWriteError;
    }
    if (chunkOffset > m_file.size()) {
        qCritical() << "Chunk offset is greater than file size:" << path << ";"
                    << m_file.errorString() << "; chunkOffset:" << chunkOffset
                    << "; m_file.size():" << m_file.size();
        return AppendAttachmentChunkError::WrongChunkOffsetError;
    }
    // After the cut and the check above, only a negative offset can still differ from the size.
    if (chunkOffset != m_file.size()) {
        qCritical() << "Chunk offset differs from file size:" << path << ";" << m_file.errorString()
                    << "; chunkOffset:" << chunkOffset << "; m_file.size():" << m_file.size();
        return AppendAttachmentChunkError::WrongChunkOffsetError;
    }
    // Filling the file exactly is allowed: with 1,000 bytes reported and 900 stored, a chunk of
    // 100 passes and one of 101 is refused.
    if (m_file.size() + chunkData.size() > attachmentFileSizeReportedByClient) {
        qCritical() << "chunkData too long:" << path << ";" << m_file.errorString()
                    << "; attachmentFileSizeReportedByClient:" << attachmentFileSizeReportedByClient
                    << "; m_file.size():" << m_file.size()
                    << "; chunkData.length():" << chunkData.size();
        return AppendAttachmentChunkError::ChunkDataTooLongError;
    }
    // The position may be anywhere after an earlier read or a resize.
    if (!m_file.seek(chunkOffset)) {
        qCritical() << "Cannot seek the file:" << path << ";" << m_file.errorString()
                    << "; chunkOffset:" << chunkOffset;
        return AppendAttachmentChunkError::FileWriteError;
    }
    if (m_file.pos() != chunkOffset) {
        qCritical() << "m_file.pos() != chunkOffset:" << path << ";" << m_file.errorString()
                    << "; m_file.pos():" << m_file.pos() << "; chunkOffset:" << chunkOffset;
        return AppendAttachmentChunkError::FileWriteError;
    }
    const qint64 written = m_file.write(chunkData);
    if (written < 0) {
        qCritical() << path << ";" << m_file.errorString();
        return AppendAttachmentChunkError::FileWriteError;
    }
    // `actuallyWritten` is set only after this succeeds, which keeps it 0 on each error return.
    if (!m_file.flush()) {
        qCritical() << "m_file.flush() failed:" << path << ";" << m_file.errorString();
        return AppendAttachmentChunkError::FileWriteError;
    }
    *actuallyWritten = written;
    return AppendAttachmentChunkError::NoError;
}

// Opening read-only does not create a file, so reading an attachment that has none fails. The mode
// chosen here lasts until the file is closed or a write reopens it.
bool AttachmentFile::readAttachmentChunk(qint64 chunkOffset, int chunkLength, QByteArray* chunkData)
{
    const QString path = m_file.fileName();
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qCritical() << "Cannot open the file for reading:" << path << ";" << m_file.errorString();
        return false;
    }
    if (!m_file.seek(chunkOffset)) {
        qCritical() << "Cannot seek the file:" << path << ";" << m_file.errorString()
                    << "; chunkOffset:" << chunkOffset;
        return false;
    }
    if (m_file.pos() != chunkOffset) {
        qCritical() << "m_file.pos() != chunkOffset:" << path << ";" << m_file.errorString()
                    << "; m_file.pos():" << m_file.pos() << "; chunkOffset:" << chunkOffset;
        return false;
    }
    // An empty result from read can mean the end of the file or a failure, and only the error
    // state tells them apart. An error left by an earlier operation would make a good read look
    // failed, so it is cleared first.
    m_file.unsetError();
    const QByteArray bytes = m_file.read(chunkLength);
    if (m_file.error() != QFileDevice::NoError) {
        qCritical() << "Cannot read from the file:" << path << ";" << m_file.errorString()
                    << "; chunkLength:" << chunkLength << "; chunkOffset:" << chunkOffset;
        return false;
    }
    *chunkData = bytes;
    return true;
}

} // namespace attachment_file_storage_impl
