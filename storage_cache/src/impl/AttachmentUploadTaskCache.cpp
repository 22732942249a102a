#include "storage_cache/src/impl/AttachmentUploadTaskCache.h"

#include "foundation/prime/src/StringUtil.h"
#include "model/src/AttachmentUploadTask.h"

namespace storage_cache_impl {

AttachmentUploadTaskCache::AttachmentUploadTaskCache(
    AttachmentUploadTaskDao* attachmentUploadTaskDao)
    : m_attachmentUploadTaskDao(attachmentUploadTaskDao)
{ }

AttachmentUploadTaskCache::~AttachmentUploadTaskCache() { clear(); }

void AttachmentUploadTaskCache::insertOrReplaceAttachmentUploadTask(
    const AttachmentUploadTask& task)
{
    m_attachmentUploadTaskDao->insertOrReplaceAttachmentUploadTask(task);
    map()->insert(task.attachmentId(), task);
}

void AttachmentUploadTaskCache::deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    m_attachmentUploadTaskDao->deleteAttachmentUploadTaskByAttachmentId(attachmentId);
    map()->remove(attachmentId);
}

AttachmentUploadTask AttachmentUploadTaskCache::findAttachmentUploadTaskByAttachmentId(
    qint64 attachmentId)
{
    return map()->value(attachmentId);
}

QList<AttachmentUploadTask> AttachmentUploadTaskCache::selectAllAttachmentUploadTasks()
{
    const QMap<qint64, AttachmentUploadTask>* tasks = map();
    QList<AttachmentUploadTask> result;
    result.reserve(tasks->size());
    for (const AttachmentUploadTask& task : *tasks) {
        result.append(task);
    }
    return result;
}

QMap<qint64, AttachmentUploadTask>* AttachmentUploadTaskCache::map()
{
    if (!m_map) {
        const QList<AttachmentUploadTask> tasks
            = m_attachmentUploadTaskDao->selectAllAttachmentUploadTasks();
        auto map = std::make_unique<QMap<qint64, AttachmentUploadTask>>();
        for (const AttachmentUploadTask& task : tasks) {
            map->insert(task.attachmentId(), task);
        }
        m_map = std::move(map);
    }
    return m_map.get();
}

void AttachmentUploadTaskCache::clear() { m_map.reset(); }

QString AttachmentUploadTaskCache::toString() const
{
    return StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO))
        + QLatin1Char('[') + QString::number(m_map ? m_map->size() : 0) + QLatin1Char(']');
}

} // namespace storage_cache_impl
