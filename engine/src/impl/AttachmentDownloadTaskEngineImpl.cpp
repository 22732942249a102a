/*
 * Keeps attachment download tasks in the storage and reports changes through the engineEvent
 * signal. Each single write takes the same path: read the stored rows, log and return if a check
 * fails, write through the DAO, then emit an event built from what was read and written. Bulk
 * deletion and the timed sweep both go through the single deletion, so each removed task gets its
 * own event. No task is cached here; lookups read the storage again.
 */
#include "engine/src/impl/AttachmentDownloadTaskEngineImpl.h"

#include "engine/src/AttachmentDownloadTaskCreatedEngineEvent.h"
#include "engine/src/AttachmentDownloadTaskDeletedEngineEvent.h"
#include "engine/src/AttachmentDownloadTaskUpdatedEngineEvent.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/AttachmentDownloadTaskDao.h"
#include "storage/src/Storage.h"

#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

namespace engine_impl {

AttachmentDownloadTaskEngineImpl::AttachmentDownloadTaskEngineImpl(Storage* storage, Engine* engine)
    : AttachmentDownloadTaskEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
    , m_danglingTasksSweepTimer(new QTimer(this))
{
    m_danglingTasksSweepTimer->setInterval(DanglingTasksSweepIntervalMillis);
    // The timer repeats until this object is destroyed, and as its child it goes at the same time.
    // Ticks come from the thread's event loop, so a sweep waits while that loop is busy.
    connect(m_danglingTasksSweepTimer, &QTimer::timeout, this,
        &AttachmentDownloadTaskEngineImpl::deleteDanglingAttachmentDownloadTasks);
    m_danglingTasksSweepTimer->start();
}

void AttachmentDownloadTaskEngineImpl::createAttachmentDownloadTask(
    const AttachmentDownloadTask& task)
{
    // Serves twice: as the check that the attachment is stored, and as the second half of the
    // created event.
    const Attachment attachment
        = m_storage->attachmentDao()->findAttachmentByAttachmentId(task.attachmentId());
    if (attachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << task.attachmentId();
        return;
    }
    AttachmentDownloadTaskDao* dao = m_storage->attachmentDownloadTaskDao();
    // The insert below replaces an existing row without complaint, so this check is what keeps a
    // second create from overwriting the first task.
    if (!dao->findAttachmentDownloadTaskByAttachmentId(task.attachmentId()).isNull()) {
        qCritical().noquote() << "AttachmentDownloadTask is already created for this attachment:"
                              << attachment.toString();
        return;
    }
    dao->insertOrReplaceAttachmentDownloadTask(task);
    const AttachmentDownloadTaskCreatedEngineEvent event(task, attachment);
    emit engineEvent(event);
}

void AttachmentDownloadTaskEngineImpl::updateAttachmentDownloadTask(
    const AttachmentDownloadTask& task)
{
    // Read before the write, because the event carries the previous task next to the new one and
    // the write replaces it.
    const AttachmentDownloadTask stored
        = findAttachmentDownloadTaskByAttachmentId(task.attachmentId());
    if (stored.isNull()) {
        qCritical() << "AttachmentDownloadTask not found by attachmentId=" << task.attachmentId();
        return;
    }
    m_storage->attachmentDownloadTaskDao()->insertOrReplaceAttachmentDownloadTask(task);
    const AttachmentDownloadTaskUpdatedEngineEvent event(task, stored);
    emit engineEvent(event);
}

void AttachmentDownloadTaskEngineImpl::deleteAttachmentDownloadTaskByAttachmentId(
    qint64 attachmentId)
{
    AttachmentDownloadTaskDao* dao = m_storage->attachmentDownloadTaskDao();
    // The whole task is fetched before the row goes, since the deleted event carries it and not
    // just the id.
    const AttachmentDownloadTask stored
        = dao->findAttachmentDownloadTaskByAttachmentId(attachmentId);
    if (stored.isNull()) {
        qCritical() << "AttachmentDownloadTask not found by attachmentId=" << attachmentId;
        return;
    }
    dao->deleteAttachmentDownloadTaskByAttachmentId(attachmentId);
    const AttachmentDownloadTaskDeletedEngineEvent event(stored);
    emit engineEvent(event);
}

void AttachmentDownloadTaskEngineImpl::deleteAttachmentDownloadTasksByAttachmentIds(
    const FlatSet<qint64>& attachmentIds)
{
    // The loop walks a list returned by value, so deleting rows on the way does not disturb it.
    // Ids without a task are skipped silently, whereas the single deletion logs them: with tasks 3
    // and 5 stored and ids 5 and 9 given, just 5 is deleted.
    for (const AttachmentDownloadTask& task : attachmentDownloadTasks()) {
        if (attachmentIds.contains(task.attachmentId())) {
            deleteAttachmentDownloadTaskByAttachmentId(task.attachmentId());
        }
    }
}

AttachmentDownloadTask AttachmentDownloadTaskEngineImpl::findAttachmentDownloadTaskByAttachmentId(
    qint64 attachmentId) const
{
    return m_storage->attachmentDownloadTaskDao()->findAttachmentDownloadTaskByAttachmentId(
        attachmentId);
}

QList<AttachmentDownloadTask> AttachmentDownloadTaskEngineImpl::attachmentDownloadTasks() const
{
    // The table gives no order of its own.
    QList<AttachmentDownloadTask> tasks
        = m_storage->attachmentDownloadTaskDao()->selectAllAttachmentDownloadTasks();
    // With at most one task per attachment the ids are distinct, so the result is the same on each
    // call although std::sort is not stable: 7, 3, 5 becomes 3, 5, 7.
    std::sort(tasks.begin(), tasks.end(),
        [](const AttachmentDownloadTask& a, const AttachmentDownloadTask& b) {
            return a.attachmentId() < b.attachmentId();
        });
    return tasks;
}

bool AttachmentDownloadTaskEngineImpl::isDangling(const AttachmentDownloadTask& task) const
{
    // An unfinished download may well have a missing or short file, so it must be let through
    // before the file is looked at.
    if (task.state() != AttachmentDownloadTaskState::Completed) {
        return false;
    }
    const QFileInfo fileInfo(task.filePathName());
    if (!fileInfo.exists() || !fileInfo.isFile()) {
        return true;
    }
    const Attachment attachment
        = m_engine->attachmentEngine()->findAttachmentByAttachmentId(task.attachmentId());
    if (attachment.isNull()) {
        qCritical() << EngineError::msgAttachmentNotFoundByAttachmentId(task.attachmentId());
        return true;
    }
    // Both sizes are in bytes: a completed task for a 1000-byte attachment with 400 bytes on disk
    // dangles. Contents are not compared, so a different file of equal size passes.
    return fileInfo.size() != attachment.fileSize();
}

void AttachmentDownloadTaskEngineImpl::deleteDanglingAttachmentDownloadTasks()
{
    // Works on a list taken before the first deletion. If a receiver of one event removes a later
    // task itself, the deletion here finds nothing, logs it, and the sweep goes on.
    for (const AttachmentDownloadTask& task : attachmentDownloadTasks()) {
        if (isDangling(task)) {
            deleteAttachmentDownloadTaskByAttachmentId(task.attachmentId());
        }
    }
}

} // namespace engine_impl
