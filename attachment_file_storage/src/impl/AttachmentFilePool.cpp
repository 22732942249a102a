/*
 * Maps attachment ids to file objects and gives each file a single-shot idle timer as its child.
 * Each request for a file restarts its timer, and the timeout finds its file through the timer's
 * parent. Callers should ask for the file again for each use, because the timeout deletes it.
 */
#include "attachment_file_storage/src/impl/AttachmentFilePool.h"

#include "attachment_file_storage/src/impl/AttachmentFile.h"
#include "foundation/green_timer/src/GreenTimer.h"

#include <QDebug>

namespace attachment_file_storage_impl {

namespace {
const QString kTimeoutTimerName = QStringLiteral("timeoutTimer");
}

AttachmentFilePool::AttachmentFilePool(std::function<QString(qint64)> filePathName, QObject* parent)
    : QObject(parent)
    , m_filePathName(std::move(filePathName))
{ }

AttachmentFilePool::~AttachmentFilePool() { qDeleteAll(m_hash); }

AttachmentFile* AttachmentFilePool::getOrCreateAttachmentFile(qint64 attachmentId)
{
    // The reference points into the hash, where an unknown id has just gained a null entry, so
    // assigning to it also stores the new file.
    AttachmentFile*& file = m_hash[attachmentId];
    if (file == nullptr)
        file = new AttachmentFile(attachmentId, m_filePathName(attachmentId));
    resetTimeout(file);
    return file;
}

void AttachmentFilePool::removeAttachmentFile(qint64 attachmentId)
{
    // An id that is not pooled yields a null pointer, whose deletion does nothing. The idle timer
    // goes with its file, so no timeout follows.
    delete m_hash.take(attachmentId);
}

void AttachmentFilePool::resetTimeout(AttachmentFile* file)
{
    auto* timer = file->findChild<GreenTimer*>(kTimeoutTimerName, Qt::FindDirectChildrenOnly);
    if (timer == nullptr) {
        timer = new GreenTimer(file);
        timer->setObjectName(kTimeoutTimerName);
        timer->setSingleShot(true);
        timer->setInterval(kIdleTimeoutMillis);
        connect(timer, &GreenTimer::timeout, this, &AttachmentFilePool::onAttachmentFileTimeout);
    }
    timer->start();
}

void AttachmentFilePool::onAttachmentFileTimeout()
{
    auto* timer = qobject_cast<GreenTimer*>(sender());
    if (timer == nullptr) {
        qCritical() << "GreenTimer type expected";
        return;
    }
    auto* file = qobject_cast<AttachmentFile*>(timer->parent());
    if (file == nullptr) {
        qCritical() << "AttachmentFile type expected";
        return;
    }
    // Removed while the file can still tell its id, so the hash keeps no dangling pointer.
    m_hash.remove(file->attachmentId());
    // The timer is inside its own timeout signal: it outlives the file and goes later.
    timer->setParent(nullptr);
    delete file;
    timer->deleteLater();
}

} // namespace attachment_file_storage_impl
