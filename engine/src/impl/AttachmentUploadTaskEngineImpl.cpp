/*
 * Keeps attachment upload tasks in the storage, at most one per attachment, and reports changes
 * through the engineEvent signal. A write looks up the stored rows, logs and returns if they do
 * not fit, and otherwise writes first and emits afterwards, so receivers that query the storage
 * see the new state. Bulk deletion reuses the single one and emits one event per task.
 */
#include "engine/src/impl/AttachmentUploadTaskEngineImpl.h"

#include "engine/src/AttachmentUploadTaskCreatedEngineEvent.h"
#include "engine/src/AttachmentUploadTaskDeletedEngineEvent.h"
#include "engine/src/AttachmentUploadTaskUpdatedEngineEvent.h"
#include "engine/src/Engine.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/AttachmentUploadTaskDao.h"
#include "storage/src/Storage.h"

#include <QtDebug>

#include <algorithm>

namespace engine_impl {

AttachmentUploadTaskEngineImpl::AttachmentUploadTaskEngineImpl(Storage* storage, Engine* engine)
    : AttachmentUploadTaskEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

void AttachmentUploadTaskEngineImpl::createAttachmentUploadTask(const AttachmentUploadTask& task)
{
    // A task needs a stored attachment; the same lookup supplies the attachment that the created
    // event carries.
    const Attachment attachment
        = m_storage->attachmentDao()->findAttachmentByAttachmentId(task.attachmentId());
    if (attachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << task.attachmentId();
        return;
    }
    AttachmentUploadTaskDao* dao = m_storage->attachmentUploadTaskDao();
    // Without this check the insert-or-replace below would silently swap out a task that already
    // exists.
    if (!dao->findAttachmentUploadTaskByAttachmentId(task.attachmentId()).isNull()) {
        qCritical().noquote() << "AttachmentUploadTask is already created for this attachment:"
                              << attachment.toString();
        return;
    }
    dao->insertOrReplaceAttachmentUploadTask(task);
    const AttachmentUploadTaskCreatedEngineEvent event(task, attachment);
    emit engineEvent(event);
}

void AttachmentUploadTaskEngineImpl::updateAttachmentUploadTask(const AttachmentUploadTask& task)
{
    // Doubles as the existence check, without which the write below would insert a new task, and
    // as the old value for the event, which is lost once the row is replaced.
    const AttachmentUploadTask stored = findAttachmentUploadTaskByAttachmentId(task.attachmentId());
    if (stored.isNull()) {
        qCritical() << "AttachmentUploadTask not found by attachmentId=" << task.attachmentId();
        return;
    }
    m_storage->attachmentUploadTaskDao()->insertOrReplaceAttachmentUploadTask(task);
    const AttachmentUploadTaskUpdatedEngineEvent event(task, stored);
    emit engineEvent(event);
}

void AttachmentUploadTaskEngineImpl::deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    AttachmentUploadTaskDao* dao = m_storage->attachmentUploadTaskDao();
    // Fetched while the row still exists, because the event hands the complete deleted task to
    // receivers.
    const AttachmentUploadTask stored = dao->findAttachmentUploadTaskByAttachmentId(attachmentId);
    if (stored.isNull()) {
        qCritical() << "AttachmentUploadTask not found by attachmentId=" << attachmentId;
        return;
    }
    dao->deleteAttachmentUploadTaskByAttachmentId(attachmentId);
    const AttachmentUploadTaskDeletedEngineEvent event(stored);
    emit engineEvent(event);
}

void AttachmentUploadTaskEngineImpl::deleteAttachmentUploadTasksByAttachmentIds(
    const FlatSet<qint64>& attachmentIds)
{
    // Starts from the stored tasks and not from the given ids, so an id without a task causes no
    // critical line: tasks 2 and 4 with ids 4 and 8 delete just 4. The list is a copy, so the
    // deletions do not affect the loop, which runs in ascending id order.
    for (const AttachmentUploadTask& task : attachmentUploadTasks()) {
        if (attachmentIds.contains(task.attachmentId())) {
            deleteAttachmentUploadTaskByAttachmentId(task.attachmentId());
        }
    }
}

AttachmentUploadTask AttachmentUploadTaskEngineImpl::findAttachmentUploadTaskByAttachmentId(
    qint64 attachmentId) const
{
    return m_storage->attachmentUploadTaskDao()->findAttachmentUploadTaskByAttachmentId(
        attachmentId);
}

QList<AttachmentUploadTask> AttachmentUploadTaskEngineImpl::attachmentUploadTasks() const
{
    // The table gives no order of its own.
    QList<AttachmentUploadTask> tasks
        = m_storage->attachmentUploadTaskDao()->selectAllAttachmentUploadTasks();
    // Attachment ids are distinct here, so ordering by them alone leaves no ties: 9, 2, 6 becomes
    // 2, 6, 9.
    std::sort(tasks.begin(), tasks.end(),
        [](const AttachmentUploadTask& a, const AttachmentUploadTask& b) {
            return a.attachmentId() < b.attachmentId();
        });
    return tasks;
}

} // namespace engine_impl
