#pragma once

#include "storage_cache/src/StorageCache.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace storage_cache_impl {

class AttachmentCache;
class AttachmentDownloadTaskCache;
class AttachmentUploadTaskCache;
class LocalDataItemCache;
class RoomCache;
class RoomPictureCache;
class ServerPropertyCache;
class TextMessageCache;
class UserCache;
class UserPictureCache;
class UserToRoomRelationCache;

/// The caching layer: owns the wrapped storage (as its QObject child too) and one cache over each
/// of its data-access objects but the user session snapshots, which it hands out unchanged.
/// Restores the snapshot of the costly derived text-message state when built and saves it again
/// when destroyed. Main thread only.
class StorageCacheImpl : public StorageCache
{
public:
    StorageCacheImpl(Storage* storage, QObject* parent, const StorageCacheBounds& bounds = {});
    /// Saves the snapshot first; a storage failure then is logged, since nothing can take it.
    ~StorageCacheImpl() override;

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
    /// The wrapped storage's own object: session snapshots are not cached.
    UserSessionSnapshotDao* userSessionSnapshotDao() const override;
    const QString& databaseFilePathName() const override;
    /// Every cache drops what it holds; nothing is written.
    void clearCache() override;
    /// Writes the snapshot as the destructor does; storage failures pass to the caller.
    void saveCache() override;
    QString toString() const override;

    /// Replaces any snapshot row with one of the current state, committed at once.
    void saveToLocalDataItem();
    /// Restores from the newest snapshot row, if any, and deletes every snapshot row.
    void loadFromLocalDataItem();
    /// The outer blob: version, payload, and the SHA-1 of the payload.
    QByteArray toByteArray() const;
    /// True only when everything was restored; otherwise the caches are left empty.
    bool fromByteArray(const QByteArray& bytes);
    /// The raw 20-byte SHA-1 over the elements in list order.
    static QByteArray checksum(const QList<QByteArray>& parts);

private:
    std::unique_ptr<Storage> m_storage;
    std::unique_ptr<UserCache> m_userCache;
    std::unique_ptr<UserPictureCache> m_userPictureCache;
    std::unique_ptr<RoomCache> m_roomCache;
    std::unique_ptr<RoomPictureCache> m_roomPictureCache;
    std::unique_ptr<UserToRoomRelationCache> m_userToRoomRelationCache;
    std::unique_ptr<TextMessageCache> m_textMessageCache;
    std::unique_ptr<AttachmentCache> m_attachmentCache;
    std::unique_ptr<AttachmentUploadTaskCache> m_attachmentUploadTaskCache;
    std::unique_ptr<AttachmentDownloadTaskCache> m_attachmentDownloadTaskCache;
    std::unique_ptr<LocalDataItemCache> m_localDataItemCache;
    std::unique_ptr<ServerPropertyCache> m_serverPropertyCache;
};

} // namespace storage_cache_impl
