/*
 * Runs one hashing task on the thread pool and relays its signals to the caller's thread. The task
 * emits on a pool thread while this object lives elsewhere, so its signals arrive queued through
 * the event loop.
 */
#include "foundation/file_hash_calculator/src/FileHashCalculator.h"

#include "foundation/file_hash_calculator/src/FileHashCalculatorTask.h"

#include <QDebug>

FileHashCalculator::FileHashCalculator(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
{ }

// Before a start the id is -1, which is never handed out, so the removal does nothing.
FileHashCalculator::~FileHashCalculator() { SmartRunnable::requestInterruption(m_taskId); }

void FileHashCalculator::startAndDeleteWhenFinished()
{
    if (m_taskId != -1) {
        qCritical() << "This method can only be called once for a single instance of "
                       "FileHashCalculator.";
        return;
    }
    auto* task = new FileHashCalculatorTask(m_filePath);
    // The id must be read before the start, since the pool may run and delete the task at once.
    m_taskId = task->smartRunnableId();
    connect(task, &FileHashCalculatorTask::progress, this, &FileHashCalculator::onProgress);
    connect(task, &FileHashCalculatorTask::finished, this, &FileHashCalculator::onFinished);
    SmartRunnable::start(task, 0);
}

void FileHashCalculator::onProgress(qint64 done, qint64 total) { emit progress(done, total); }

void FileHashCalculator::onFinished(const QByteArray& hash, const QString& errorText)
{
    emit finished(hash, errorText);
    deleteLater();
}
