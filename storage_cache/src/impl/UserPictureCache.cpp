/*
 * Forwards each user picture operation unchanged to the wrapped DAO, whose pointer is the sole
 * state. Since no result is kept, a read after a write needs no invalidation here, and the calls
 * may come in any order the DAO itself accepts.
 */
#include "storage_cache/src/impl/UserPictureCache.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/users_rooms/src/UserPicture.h"
#include "serialization/src/FlatSet.h"

namespace storage_cache_impl {

UserPictureCache::UserPictureCache(UserPictureDao* userPictureDao)
    : m_userPictureDao(userPictureDao)
{ }

void UserPictureCache::insertOrReplaceUserPicture(const UserPicture& userPicture)
{
    m_userPictureDao->insertOrReplaceUserPicture(userPicture);
}

void UserPictureCache::deleteUserPictureByUserId(qint64 userId)
{
    m_userPictureDao->deleteUserPictureByUserId(userId);
}

UserPicture UserPictureCache::findUserPictureByUserId(qint64 userId)
{
    return m_userPictureDao->findUserPictureByUserId(userId);
}

QByteArray UserPictureCache::usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds)
{
    return m_userPictureDao->usersPicturesChecksumByUsersIds(userIds);
}

qint64 UserPictureCache::userPictureLastModifiedUtcMillisByUserId(qint64 userId)
{
    return m_userPictureDao->userPictureLastModifiedUtcMillisByUserId(userId);
}

qint64 UserPictureCache::userPictureCount() { return m_userPictureDao->userPictureCount(); }

// No picture is held, so there is nothing to drop and later reads behave as before.
void UserPictureCache::clear() { }

QString UserPictureCache::toString() const
{
    // The count is a constant because no entries are held; the storage isn't asked.
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QStringLiteral("[0]");
}

} // namespace storage_cache_impl
