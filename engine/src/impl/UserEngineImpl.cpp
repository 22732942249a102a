#include "engine/src/impl/UserEngineImpl.h"

#include "engine/src/AttachmentDownloadTaskEngine.h"
#include "engine/src/AttachmentUploadTaskEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserCreatedEngineEvent.h"
#include "engine/src/UserDeletedEngineEvent.h"
#include "engine/src/UserPictureEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/src/UserUpdatedEngineEvent.h"
#include "model/users_rooms/src/RoomType.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/Storage.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserSessionSnapshotDao.h"
#include "storage/src/UserToRoomRelationDao.h"

#include <QList>
#include <QTimer>
#include <QtDebug>

namespace {

constexpr int kDeferredDeletionDelayMillis = 1000;

} // namespace

namespace engine_impl {

UserEngineImpl::UserEngineImpl(Storage* storage, Engine* engine)
    : UserEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

qint64 UserEngineImpl::nextUserId() { return m_storage->userDao()->nextUserId(); }

void UserEngineImpl::createUser(const User& user)
{
    if (!m_engine->userEngine()->findUserByUserId(user.userId()).isNull()) {
        qCritical() << "User already exists with userId=" << user.userId();
        return;
    }
    const User stored = withStoredPasswordHash(user, QString());
    if (stored.isNull())
        return;
    m_storage->userDao()->insertOrReplaceUser(stored);
    const UserCreatedEngineEvent event(user.userId());
    emit engineEvent(event);
}

void UserEngineImpl::updateUser(const User& user)
{
    const User storedUser = m_engine->userEngine()->findUserByUserId(user.userId());
    if (storedUser.isNull()) {
        qCritical() << EngineError::msgUserNotFoundByUserId(user.userId());
        return;
    }
    const User newUser = withStoredPasswordHash(user, storedUser.passwordHash());
    if (newUser.isNull())
        return;
    m_storage->userDao()->insertOrReplaceUser(newUser);
    const UserUpdatedEngineEvent event(newUser, storedUser);
    emit engineEvent(event);

    // The deletion waits for a later turn of the event loop, so that clients hear of the status
    // change first; it dies with this engine.
    if (Engine::isServerSide() && user.status() == UserStatus::DeletionInProgress) {
        const qint64 userId = user.userId();
        QTimer::singleShot(kDeferredDeletionDelayMillis, this,
            [this, userId]() { m_engine->userEngine()->deleteUserByUserId(userId); });
    }
}

void UserEngineImpl::deleteUserByUserId(qint64 userId)
{
    UserEngine* users = m_engine->userEngine();
    const User user = users->findUserByUserId(userId);
    if (user.isNull()) {
        qCritical() << EngineError::msgUserNotFoundByUserId(userId);
        return;
    }
    qDebug() << "Starting to delete a user:" << user.toString();

    // Once the memberships and messages are gone nothing names these any more.
    const FlatSet<qint64> usersToNotify = users->usersToNotifyAboutUserEvent(userId);
    const FlatSet<qint64> deletedAttachmentIds
        = m_storage->attachmentDao()->attachmentIdsByUserId(userId);

    // A stored session of the user would keep the user row from going; the sessions end with
    // the account anyway.
    UserSessionSnapshotDao* snapshots = m_storage->userSessionSnapshotDao();
    const QList<UserSessionSnapshot> allSnapshots = snapshots->allUserSessionSnapshots();
    for (const UserSessionSnapshot& snapshot : allSnapshots) {
        if (snapshot.userId() == userId)
            snapshots->deleteUserSessionSnapshotByUserSessionId(snapshot.userSessionId());
    }

    // In the order the foreign keys require: whatever references a row goes before it.
    m_engine->attachmentUploadTaskEngine()->deleteAttachmentUploadTasksByAttachmentIds(
        deletedAttachmentIds);
    m_engine->attachmentDownloadTaskEngine()->deleteAttachmentDownloadTasksByAttachmentIds(
        deletedAttachmentIds);
    m_storage->attachmentDao()->deleteAttachmentsByUserId(userId);
    m_storage->textMessageDao()->deleteTextMessagesByUserId(userId);
    RoomEngine* rooms = m_engine->roomEngine();
    const FlatSet<qint64> privateRoomIds
        = rooms->roomIdsByUserIdAndRoomType(userId, RoomType::Private);
    for (const qint64 roomId : privateRoomIds)
        rooms->deleteRoomByRoomId(roomId);
    m_engine->userToRoomRelationEngine()->deleteUserToRoomRelationsByUserId(userId);
    m_engine->userPictureEngine()->deleteUserPictureByUserId(userId);
    m_storage->userDao()->deleteUserByUserId(userId);

    if (!m_storage->userDao()->findUserByUserId(userId).isNull()) {
        qCritical() << "Cannot delete user:" << user.toString();
        return;
    }
    qDebug() << "User deleted successfully:" << user.toString();
    const UserDeletedEngineEvent event(userId, deletedAttachmentIds, usersToNotify);
    emit engineEvent(event);
}

UserSet UserEngineImpl::allUsers() const { return m_storage->userDao()->selectAllUsers(); }

User UserEngineImpl::findUserByUserId(qint64 userId) const
{
    return m_storage->userDao()->findUserByUserId(userId);
}

User UserEngineImpl::findUserByUserName(const QString& userName) const
{
    return m_storage->userDao()->findUserByUserName(userName);
}

User UserEngineImpl::findUserByEmailAddress(const QString& emailAddress) const
{
    return m_storage->userDao()->findUserByEmailAddress(emailAddress);
}

UserSet UserEngineImpl::usersByUserIds(const FlatSet<qint64>& userIds) const
{
    return m_engine->userEngine()->allUsers().usersByUserIds(userIds);
}

UserSet UserEngineImpl::usersByRoomId(qint64 roomId) const
{
    UserEngine* users = m_engine->userEngine();
    return users->allUsers().usersByUserIds(users->userIdsByRoomId(roomId));
}

FlatSet<qint64> UserEngineImpl::userIdsByRoomId(qint64 roomId) const
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId).userIds();
}

FlatSet<qint64> UserEngineImpl::usersToNotifyAboutUserEvent(qint64 userId) const
{
    FlatSet<qint64> userIds = m_storage->userDao()->selectUsersByAdminRole(true).userIds();
    // The membership engine's answer, which leaves out a user who is in no room at all.
    userIds.unite(m_engine->userToRoomRelationEngine()->userIdsByMutualRooms(userId));
    return userIds;
}

int UserEngineImpl::upgradeLegacyPasswordHashes()
{
    UserDao* dao = m_storage->userDao();
    const UserSet users = dao->selectAllUsers();
    QList<User> legacyUsers;
    QList<QString> legacyHashes;
    for (const User& user : users.users()) {
        if (!PasswordHashing::isLegacyHash(user.passwordHash()))
            continue;
        legacyUsers.append(user);
        legacyHashes.append(user.passwordHash());
    }
    // One stretch after another would hold the start for the whole table; the pool's threads
    // share them, and only the writes stay here.
    const QList<QString> storedHashes
        = m_engine->passwordWorkPool()->stretchAllAndWait(legacyHashes);
    int count = 0;
    for (qsizetype i = 0; i < legacyUsers.size(); ++i) {
        const User upgraded = withStretchedPasswordHash(legacyUsers.at(i), storedHashes.at(i));
        if (upgraded.isNull())
            continue;
        dao->insertOrReplaceUser(upgraded);
        ++count;
    }
    qInfo() << "Password hashes upgraded to the salted, stretched form:" << count << "users";
    return count;
}

User UserEngineImpl::withStoredPasswordHash(const User& user, const QString& currentValue)
{
    const QString& given = user.passwordHash();
    if (PasswordHashing::isLegacyHash(given)) {
        return withStretchedPasswordHash(user, PasswordHashing::storedForm(given));
    }
    // The value stored now goes back as it is, whatever it holds, so that a change of anything
    // else of the user cannot fail on it; unreadable, it verifies no password anyway.
    if (PasswordHashing::isStorable(given) || given == currentValue)
        return user;
    // Any other text may be a password in the clear: it is neither kept nor shown.
    qCritical() << "Refused a password hash that is neither a SHA-1 hex nor a stretched value, "
                   "userId="
                << user.userId();
    return User();
}

User UserEngineImpl::withStretchedPasswordHash(const User& user, const QString& storedHash)
{
    if (storedHash.isEmpty()) {
        qCritical() << "Cannot stretch the password hash of userId=" << user.userId();
        return User();
    }
    return User(user.userId(), user.userName(), storedHash, user.status(), user.isAdmin(),
        user.properties(), user.createdUtcMillis(), user.lastModifiedUtcMillis());
}

} // namespace engine_impl
