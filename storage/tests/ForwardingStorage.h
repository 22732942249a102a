#pragma once

#include "storage/src/Storage.h"

namespace storage_test {

/// A storage that hands out the data-access objects of another one, which it takes over as its
/// child. A test overrides the getter of the one table it puts a counting or recording object in
/// front of, and builds the layers above over this storage as over the real one.
class ForwardingStorage : public Storage
{
public:
    explicit ForwardingStorage(Storage* storage)
        : Storage(nullptr)
        , m_storage(storage)
    {
        m_storage->setParent(this);
    }

    Storage* forwarded() const { return m_storage; }

    UserDao* userDao() const override { return m_storage->userDao(); }
    UserPictureDao* userPictureDao() const override { return m_storage->userPictureDao(); }
    RoomDao* roomDao() const override { return m_storage->roomDao(); }
    RoomPictureDao* roomPictureDao() const override { return m_storage->roomPictureDao(); }
    UserToRoomRelationDao* userToRoomRelationDao() const override
    {
        return m_storage->userToRoomRelationDao();
    }
    TextMessageDao* textMessageDao() const override { return m_storage->textMessageDao(); }
    AttachmentDao* attachmentDao() const override { return m_storage->attachmentDao(); }
    AttachmentUploadTaskDao* attachmentUploadTaskDao() const override
    {
        return m_storage->attachmentUploadTaskDao();
    }
    AttachmentDownloadTaskDao* attachmentDownloadTaskDao() const override
    {
        return m_storage->attachmentDownloadTaskDao();
    }
    LocalDataItemDao* localDataItemDao() const override { return m_storage->localDataItemDao(); }
    ServerPropertyDao* serverPropertyDao() const override { return m_storage->serverPropertyDao(); }
    UserSessionSnapshotDao* userSessionSnapshotDao() const override
    {
        return m_storage->userSessionSnapshotDao();
    }
    const QString& databaseFilePathName() const override
    {
        return m_storage->databaseFilePathName();
    }
    void clearCache() override { m_storage->clearCache(); }
    void saveCache() override { m_storage->saveCache(); }

private:
    Storage* m_storage;
};

} // namespace storage_test
