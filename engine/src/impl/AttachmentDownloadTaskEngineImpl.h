#pragma once

#include "engine/src/AttachmentDownloadTaskEngine.h"

class Engine;
class EngineEvent;
class QTimer;
class Storage;

namespace engine_impl {

/// The download tasks of a client's attachment files, at most one per attachment. Once an hour,
/// starting one hour after construction, completed tasks whose file no longer matches its
/// attachment are deleted. Main thread only.
class AttachmentDownloadTaskEngineImpl : public AttachmentDownloadTaskEngine
{
    Q_OBJECT

public:
    static constexpr int DanglingTasksSweepIntervalMillis = 3600000;

    AttachmentDownloadTaskEngineImpl(Storage* storage, Engine* engine);

    void createAttachmentDownloadTask(const AttachmentDownloadTask& task) override;
    void updateAttachmentDownloadTask(const AttachmentDownloadTask& task) override;
    void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    void deleteAttachmentDownloadTasksByAttachmentIds(
        const FlatSet<qint64>& attachmentIds) override;
    AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(
        qint64 attachmentId) const override;
    /// Ascending attachment id.
    QList<AttachmentDownloadTask> attachmentDownloadTasks() const override;
    void deleteDanglingAttachmentDownloadTasks() override;

signals:
    void engineEvent(const EngineEvent& event);

private:
    /// Only a completed task can dangle: its file is gone, its attachment is gone, or the file's
    /// size differs from the attachment's.
    bool isDangling(const AttachmentDownloadTask& task) const;

    Storage* m_storage;
    Engine* m_engine;
    QTimer* m_danglingTasksSweepTimer;
};

} // namespace engine_impl
