/*
 * Stores user pictures through the picture DAO, announces changes with engine events and keeps
 * thumbnails in memory. Writes and deletions drop the user's cached thumbnail and advance a shared
 * change count before they touch the table. Thumbnails are made on first request and then served
 * from the cache. One made outside this class comes in through `rememberUserThumbnail`, together
 * with the change count read before the work began, and is kept only if that count still stands.
 */
#include "engine/src/impl/UserPictureEngineImpl.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserPictureChangedEngineEvent.h"
#include "engine/src/UserPictureDeletedEngineEvent.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/Storage.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserPictureDao.h"

#include <QDateTime>
#include <QtDebug>

namespace engine_impl {

UserPictureEngineImpl::UserPictureEngineImpl(Storage* storage, Engine* engine)
    : UserPictureEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

void UserPictureEngineImpl::createOrUpdateUserPicture(
    qint64 userId, const QByteArray& imageData, const UserPictureProperties& properties)
{
    // The count can go up twice for one update, here and again in the overload that does the
    // write; it is only compared for equality, so the size of the step does not matter.
    forgetThumbnail(userId);
    if (m_storage->userDao()->findUserByUserId(userId).isNull()) {
        qCritical() << EngineError::msgUserNotFoundByUserId(userId);
        return;
    }
    const UserPicture stored = m_storage->userPictureDao()->findUserPictureByUserId(userId);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A replacement keeps the first creation time: a picture stored at 1000 and replaced at 5000
    // has created 1000 and modified 5000.
    const qint64 created = stored.isNull() ? now : stored.createdUtcMillis();
    m_engine->userPictureEngine()->createOrUpdateUserPicture(
        UserPicture(userId, imageData, properties, created, now));
}

void UserPictureEngineImpl::createOrUpdateUserPicture(const UserPicture& userPicture)
{
    forgetThumbnail(userPicture.userId());
    if (m_storage->userDao()->findUserByUserId(userPicture.userId()).isNull()) {
        qCritical() << EngineError::msgUserNotFoundByUserId(userPicture.userId());
        return;
    }
    m_storage->userPictureDao()->insertOrReplaceUserPicture(userPicture);
    const UserPictureChangedEngineEvent event(userPicture.userId());
    emit engineEvent(event);
}

// Neither the user nor the picture is looked up first, so the deleted event goes out even when no
// picture was stored. `UserEngineImpl::deleteUserByUserId` calls this before it removes the user
// row.
void UserPictureEngineImpl::deleteUserPictureByUserId(qint64 userId)
{
    forgetThumbnail(userId);
    m_storage->userPictureDao()->deleteUserPictureByUserId(userId);
    const UserPictureDeletedEngineEvent event(userId);
    emit engineEvent(event);
}

UserPicture UserPictureEngineImpl::findUserPictureByUserId(qint64 userId) const
{
    return m_storage->userPictureDao()->findUserPictureByUserId(userId);
}

QByteArray UserPictureEngineImpl::findUserThumbnailByUserId(qint64 userId) const
{
    // Tested by presence, not by content: an empty entry is a valid hit and means that no
    // thumbnail can be had.
    const auto cached = m_thumbnailCache.constFind(userId);
    if (cached != m_thumbnailCache.cend())
        return cached.value();
    // Nothing is remembered for an unknown id, so a user created later gets a thumbnail.
    if (m_engine->userEngine()->findUserByUserId(userId).isNull())
        return QByteArray();
    const UserPicture picture = m_engine->userPictureEngine()->findUserPictureByUserId(userId);
    const QByteArray thumbnail
        = picture.isNull() ? QByteArray() : makeThumbnail(picture.imageData());
    // An empty result is cached too, so a user without a picture costs no further lookup until
    // `forgetThumbnail` runs.
    m_thumbnailCache.insert(userId, thumbnail);
    return thumbnail;
}

void UserPictureEngineImpl::forgetThumbnail(qint64 userId)
{
    m_thumbnailCache.remove(userId);
    // One count serves all users, so a change of user 7's picture also turns away a thumbnail
    // being made for user 3.
    ++m_pictureChangeCount;
}

bool UserPictureEngineImpl::isUserThumbnailCached(qint64 userId) const
{
    return m_thumbnailCache.contains(userId);
}

void UserPictureEngineImpl::rememberUserThumbnail(
    qint64 userId, const QByteArray& thumbnail, qint64 changeCount)
{
    // With a count of 5 read at the start and one change since, 5 no longer equals 6, and the
    // possibly outdated thumbnail is dropped without a log line.
    if (changeCount == m_pictureChangeCount)
        m_thumbnailCache.insert(userId, thumbnail);
}

QByteArray UserPictureEngineImpl::usersPicturesChecksumByUsersIds(
    const FlatSet<qint64>& userIds) const
{
    return m_storage->userPictureDao()->usersPicturesChecksumByUsersIds(userIds);
}

qint64 UserPictureEngineImpl::userPictureLastModifiedUtcMillisByUserId(qint64 userId) const
{
    return m_storage->userPictureDao()->userPictureLastModifiedUtcMillisByUserId(userId);
}

qint64 UserPictureEngineImpl::userPictureCount() const
{
    return m_storage->userPictureDao()->userPictureCount();
}

} // namespace engine_impl
