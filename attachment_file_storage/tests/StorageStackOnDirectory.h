#pragma once

// The server's storage stack on a directory of its own, as a restarted server finds it there:
// the database file, the storage cache and the engine over it, and the attachment file storage
// on the attachments directory beside the file.

#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "engine/src/impl/EngineImpl.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/StorageCache.h"

#include <QString>

namespace attachment_storage_test {

class StorageStackOnDirectory
{
public:
    explicit StorageStackOnDirectory(const QString& dir)
        : m_databaseFilePathName(dir + QStringLiteral("/storage.db"))
        , m_engine(new engine_impl::EngineImpl(
              StorageCache::createImpl(new StorageImpl(m_databaseFilePathName, nullptr), nullptr),
              nullptr))
        , m_files(new attachment_file_storage_impl::AttachmentFileStorageImpl(
              m_engine, dir + QStringLiteral("/attachments"), {}, nullptr))
    { }
    ~StorageStackOnDirectory()
    {
        delete m_files;
        // The engine owns the storage stack and takes it down with itself.
        delete m_engine;
    }
    StorageStackOnDirectory(const StorageStackOnDirectory&) = delete;
    StorageStackOnDirectory& operator=(const StorageStackOnDirectory&) = delete;

    Engine* engine() const { return m_engine; }
    attachment_file_storage_impl::AttachmentFileStorageImpl* files() const { return m_files; }

private:
    QString m_databaseFilePathName;
    Engine* m_engine;
    attachment_file_storage_impl::AttachmentFileStorageImpl* m_files;
};

} // namespace attachment_storage_test
