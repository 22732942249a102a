#pragma once

#include "storage/src/Storage.h"

#include <functional>

class SQLiteDatabase;

namespace storage_impl {
class AttachmentDaoImpl;
class AttachmentDownloadTaskDaoImpl;
class AttachmentUploadTaskDaoImpl;
class DaoImplNeeds;
class EntityIdCounterDaoImpl;
class LocalDataItemDaoImpl;
class PreparedStatementPool;
class RoomDaoImpl;
class RoomPictureDaoImpl;
class ServerPropertyDaoImpl;
class TextMessageDaoImpl;
class UserDaoImpl;
class UserPictureDaoImpl;
class UserSessionSnapshotDaoImpl;
class UserToRoomRelationDaoImpl;
} // namespace storage_impl

/// The storage on one SQLite database file, opened (or created, with its folder) at
/// construction and kept open until destruction. Raises DataLayerException when the file
/// cannot be opened or its schema cannot be created. Main thread only: the writes of one pass
/// of the event loop are committed together when the loop regains control.
class StorageImpl : public Storage
{
public:
    StorageImpl(const QString& databaseFilePathName, QObject* parent);
    ~StorageImpl() override;

    UserDao* userDao() const override;
    UserPictureDao* userPictureDao() const override;
    RoomDao* roomDao() const override;
    RoomPictureDao* roomPictureDao() const override;
    UserToRoomRelationDao* userToRoomRelationDao() const override;
    TextMessageDao* textMessageDao() const override;
    AttachmentDao* attachmentDao() const override;
    AttachmentUploadTaskDao* attachmentUploadTaskDao() const override;
    AttachmentDownloadTaskDao* attachmentDownloadTaskDao() const override;
    LocalDataItemDao* localDataItemDao() const override;
    ServerPropertyDao* serverPropertyDao() const override;
    UserSessionSnapshotDao* userSessionSnapshotDao() const override;
    const QString& databaseFilePathName() const override;

    /// Called after a COMMIT failed (the pass's writes are lost), before any error goes on.
    /// An empty function removes the handler.
    void setTransactionLostHandler(std::function<void()> handler);
    /// Ends the pass's open transaction without its COMMIT, as a lost one: for a pass that a
    /// failure broke off, whose writes are only part of what it was to do. Nothing when none
    /// is open.
    void abandonTransaction();

private:
    void release();

    QString m_databaseFilePathName;
    SQLiteDatabase* m_database = nullptr;
    storage_impl::PreparedStatementPool* m_preparedStatementPool = nullptr;
    storage_impl::EntityIdCounterDaoImpl* m_idCounter = nullptr;
    storage_impl::DaoImplNeeds* m_daoImplNeeds = nullptr;
    storage_impl::UserDaoImpl* m_userDao = nullptr;
    storage_impl::UserPictureDaoImpl* m_userPictureDao = nullptr;
    storage_impl::RoomDaoImpl* m_roomDao = nullptr;
    storage_impl::RoomPictureDaoImpl* m_roomPictureDao = nullptr;
    storage_impl::UserToRoomRelationDaoImpl* m_userToRoomRelationDao = nullptr;
    storage_impl::TextMessageDaoImpl* m_textMessageDao = nullptr;
    storage_impl::AttachmentDaoImpl* m_attachmentDao = nullptr;
    storage_impl::AttachmentUploadTaskDaoImpl* m_attachmentUploadTaskDao = nullptr;
    storage_impl::AttachmentDownloadTaskDaoImpl* m_attachmentDownloadTaskDao = nullptr;
    storage_impl::LocalDataItemDaoImpl* m_localDataItemDao = nullptr;
    storage_impl::ServerPropertyDaoImpl* m_serverPropertyDao = nullptr;
    storage_impl::UserSessionSnapshotDaoImpl* m_userSessionSnapshotDao = nullptr;
};
