#pragma once

#include "engine/src/AttachmentUploadTaskEngine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

/// The upload tasks of a client's attachment files, at most one per attachment. The server keeps
/// the table empty; it only deletes tasks along with attachments. Main thread only.
class AttachmentUploadTaskEngineImpl : public AttachmentUploadTaskEngine
{
    Q_OBJECT

public:
    AttachmentUploadTaskEngineImpl(Storage* storage, Engine* engine);

    void createAttachmentUploadTask(const AttachmentUploadTask& task) override;
    void updateAttachmentUploadTask(const AttachmentUploadTask& task) override;
    void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    void deleteAttachmentUploadTasksByAttachmentIds(const FlatSet<qint64>& attachmentIds) override;
    AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) const override;
    /// Ascending attachment id.
    QList<AttachmentUploadTask> attachmentUploadTasks() const override;

signals:
    void engineEvent(const EngineEvent& event);

private:
    Storage* m_storage;
    Engine* m_engine;
};

} // namespace engine_impl
