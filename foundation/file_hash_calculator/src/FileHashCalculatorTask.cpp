/*
 * Reads a file block by block into a SHA-1 state and ends with one finished signal, for success or
 * failure, unless an interruption makes it return silently. The interruption check before each
 * read bounds the delay of a cancel to about one block.
 */
#include "foundation/file_hash_calculator/src/FileHashCalculatorTask.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

FileHashCalculatorTask::FileHashCalculatorTask(const QString& filePath)
    : m_filePath(filePath)
{ }

void FileHashCalculatorTask::runMonitored()
{
    if (isInterruptionRequested())
        return;
    QElapsedTimer clock;
    clock.start();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        emit finished(QByteArray(),
            QStringLiteral("Cannot open file: ") + m_filePath + QStringLiteral("; ")
                + file.errorString());
        return;
    }
    // The size is read once, so bytes appended later do not extend the loop. An empty file skips
    // it and yields the digest of no data.
    const qint64 size = file.size();
    while (file.pos() < size) {
        if (isInterruptionRequested())
            return;
        const QByteArray block = file.read(BlockSize);
        // Nothing read before the expected end counts as a failure; otherwise a file that shrank
        // would loop forever.
        if (block.isEmpty()) {
            emit finished(QByteArray(),
                QStringLiteral("Cannot read file: ") + m_filePath + QStringLiteral("; ")
                    + file.errorString());
            return;
        }
        hash.addData(block);
        if (clock.elapsed() > ProgressIntervalMs) {
            clock.start();
            emit progress(file.pos(), size);
        }
    }
    emit finished(hash.result(), QString());
}
