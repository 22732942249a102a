#pragma once

#include <QObject>
#include <QString>

class AttachmentDao;
class AttachmentDownloadTaskDao;
class AttachmentUploadTaskDao;
class LocalDataItemDao;
class RoomDao;
class RoomPictureDao;
class ServerPropertyDao;
class TextMessageDao;
class UserDao;
class UserPictureDao;
class UserSessionSnapshotDao;
class UserToRoomRelationDao;

/// The system's data-access interface: one data-access object per table or pair of tables.
/// The returned objects stay owned by the storage and live as long as it does. Main thread
/// only; operations raise DataLayerException on unrecoverable database failures.
class Storage : public QObject
{
public:
    explicit Storage(QObject* parent);

    virtual UserDao* userDao() const = 0;
    virtual UserPictureDao* userPictureDao() const = 0;
    virtual RoomDao* roomDao() const = 0;
    virtual RoomPictureDao* roomPictureDao() const = 0;
    virtual UserToRoomRelationDao* userToRoomRelationDao() const = 0;
    virtual TextMessageDao* textMessageDao() const = 0;
    virtual AttachmentDao* attachmentDao() const = 0;
    virtual AttachmentUploadTaskDao* attachmentUploadTaskDao() const = 0;
    virtual AttachmentDownloadTaskDao* attachmentDownloadTaskDao() const = 0;
    virtual LocalDataItemDao* localDataItemDao() const = 0;
    virtual ServerPropertyDao* serverPropertyDao() const = 0;
    virtual UserSessionSnapshotDao* userSessionSnapshotDao() const = 0;
    virtual const QString& databaseFilePathName() const = 0;
    /// Hooks of the caching implementation; the plain storage keeps these empty defaults.
    virtual void clearCache();
    virtual void saveCache();
};
