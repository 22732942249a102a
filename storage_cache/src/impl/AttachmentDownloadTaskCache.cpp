#include "storage_cache/src/impl/AttachmentDownloadTaskCache.h"

#include "foundation/prime/src/StringUtil.h"
#include "model/src/AttachmentDownloadTask.h"

namespace storage_cache_impl {

AttachmentDownloadTaskCache::AttachmentDownloadTaskCache(
    AttachmentDownloadTaskDao* attachmentDownloadTaskDao)
    : m_attachmentDownloadTaskDao(attachmentDownloadTaskDao)
{ }

AttachmentDownloadTaskCache::~AttachmentDownloadTaskCache() { clear(); }

void AttachmentDownloadTaskCache::insertOrReplaceAttachmentDownloadTask(
    const AttachmentDownloadTask& task)
{
    m_attachmentDownloadTaskDao->insertOrReplaceAttachmentDownloadTask(task);
    map()->insert(task.attachmentId(), task);
}

void AttachmentDownloadTaskCache::deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId)
{
    m_attachmentDownloadTaskDao->deleteAttachmentDownloadTaskByAttachmentId(attachmentId);
    map()->remove(attachmentId);
}

AttachmentDownloadTask AttachmentDownloadTaskCache::findAttachmentDownloadTaskByAttachmentId(
    qint64 attachmentId)
{
    return map()->value(attachmentId);
}

QList<AttachmentDownloadTask> AttachmentDownloadTaskCache::selectAllAttachmentDownloadTasks()
{
    const QMap<qint64, AttachmentDownloadTask>* tasks = map();
    QList<AttachmentDownloadTask> result;
    result.reserve(tasks->size());
    for (const AttachmentDownloadTask& task : *tasks) {
        result.append(task);
    }
    return result;
}

QMap<qint64, AttachmentDownloadTask>* AttachmentDownloadTaskCache::map()
{
    if (!m_map) {
        const QList<AttachmentDownloadTask> tasks
            = m_attachmentDownloadTaskDao->selectAllAttachmentDownloadTasks();
        auto map = std::make_unique<QMap<qint64, AttachmentDownloadTask>>();
        for (const AttachmentDownloadTask& task : tasks) {
            map->insert(task.attachmentId(), task);
        }
        m_map = std::move(map);
    }
    return m_map.get();
}

void AttachmentDownloadTaskCache::clear() { m_map.reset(); }

QString AttachmentDownloadTaskCache::toString() const
{
    return StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO))
        + QLatin1Char('[') + QString::number(m_map ? m_map->size() : 0) + QLatin1Char(']');
}

} // namespace storage_cache_impl
