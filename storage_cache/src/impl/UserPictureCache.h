#pragma once

#include "storage/src/UserPictureDao.h"

#include <QString>

namespace storage_cache_impl {

/// Keeps nothing: every call goes straight to the storage's own user picture table. It exists so
/// that the storage cache hands out a cache object for every table, all of one shape.
class UserPictureCache : public UserPictureDao
{
public:
    /// `userPictureDao` stays owned by the storage, which outlives the cache.
    explicit UserPictureCache(UserPictureDao* userPictureDao);

    void insertOrReplaceUserPicture(const UserPicture& userPicture) override;
    void deleteUserPictureByUserId(qint64 userId) override;
    UserPicture findUserPictureByUserId(qint64 userId) override;
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds) override;
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) override;
    qint64 userPictureCount() override;

    void clear();
    QString toString() const;

private:
    UserPictureDao* m_userPictureDao;
};

} // namespace storage_cache_impl
