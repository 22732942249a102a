#pragma once

#include <QList>
#include <QMap>

#include <memory>

namespace storage_cache_impl {

/// The whole-table copy shared by the attachment upload and download task caches, which differ
/// only in their DAO and model types. `Traits` names the `Dao` and `Task` types and the DAO's
/// `selectAll`, `insertOrReplace` and `deleteByAttachmentId` as member pointers. Writes go to the
/// storage first and reach the copy only once the storage has taken them. Main thread only.
template <typename Traits> class AttachmentTransferTaskCacheBase
{
public:
    using Dao = typename Traits::Dao;
    using Task = typename Traits::Task;

    /// The loaded copy; the first call reads the whole table.
    QMap<qint64, Task>* map()
    {
        if (!m_map) {
            const QList<Task> tasks = (m_dao->*Traits::selectAll)();
            auto map = std::make_unique<QMap<qint64, Task>>();
            for (const Task& task : tasks) {
                map->insert(task.attachmentId(), task);
            }
            m_map = std::move(map);
        }
        return m_map.get();
    }

    /// Drops the copy; the next use reads the table again.
    void clear() { m_map.reset(); }

protected:
    explicit AttachmentTransferTaskCacheBase(Dao* dao)
        : m_dao(dao)
    { }
    ~AttachmentTransferTaskCacheBase() { clear(); }

    void insertOrReplaceTask(const Task& task)
    {
        (m_dao->*Traits::insertOrReplace)(task);
        map()->insert(task.attachmentId(), task);
    }

    void deleteTaskByAttachmentId(qint64 attachmentId)
    {
        (m_dao->*Traits::deleteByAttachmentId)(attachmentId);
        map()->remove(attachmentId);
    }

    Task findTaskByAttachmentId(qint64 attachmentId) { return map()->value(attachmentId); }

    /// In ascending attachment id, unlike the table.
    QList<Task> selectAllTasks()
    {
        const QMap<qint64, Task>* tasks = map();
        QList<Task> result;
        result.reserve(tasks->size());
        for (const Task& task : *tasks) {
            result.append(task);
        }
        return result;
    }

    /// Never loads the table.
    qsizetype loadedCount() const { return m_map ? m_map->size() : 0; }

private:
    Dao* m_dao;
    std::unique_ptr<QMap<qint64, Task>> m_map;
};

} // namespace storage_cache_impl
