#pragma once

#include <QObject>

class Engine;
class EngineEvent;

namespace attachment_file_storage_impl {

class AttachmentFileStorageImpl;

/// Deletes the files of the attachments that the engine deletes, once their deletion is
/// committed, and clears the paths of newly created ones; the only deletions of attachment
/// files. A child of the storage.
class EngineEventHandler : public QObject
{
    Q_OBJECT

public:
    EngineEventHandler(Engine* engine, AttachmentFileStorageImpl* storage);

private slots:
    void onEngineEvent(const EngineEvent& event);

private:
    AttachmentFileStorageImpl* m_storage;
};

} // namespace attachment_file_storage_impl
