#pragma once

#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/RoomDao.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage_cache/src/StorageCache.h"
#include "test_support/src/TempDir.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace storage_cache_test {

/// A real storage on a fresh database file under the storage cache that the running system
/// builds over it, with shorthands that write text messages to the storage the way the text
/// message cache does before it notifies its derived caches. Users, rooms and memberships are
/// written through the storage cache, whose tables the derived caches read; users and rooms are
/// created on first mention, so that the foreign keys of messages and memberships hold.
class TextMessageDerivedCacheTest : public testing::Test
{
protected:
    TextMessageDerivedCacheTest()
        : m_storage(new StorageImpl(m_dir.filePath(QStringLiteral("test.db")), nullptr))
        , m_storageCache(StorageCache::createImpl(m_storage, nullptr))
    { }

    /// The storage's own text-message DAO: what the derived caches are built over, and the
    /// reference their answers are compared with.
    TextMessageDao* storageDao() const { return m_storage->textMessageDao(); }
    StorageCache* storageCache() const { return m_storageCache.get(); }

    void ensureUser(qint64 userId)
    {
        if (m_userIds.contains(userId)) {
            return;
        }
        m_userIds.insert(userId);
        storageCache()->userDao()->insertOrReplaceUser(
            User(userId, QStringLiteral("user%1").arg(userId), QString(), UserStatus::Active, false,
                UserProperties(), 1, 1));
    }

    void ensureRoom(qint64 roomId)
    {
        if (m_roomIds.contains(roomId)) {
            return;
        }
        m_roomIds.insert(roomId);
        storageCache()->roomDao()->insertOrReplaceRoom(Room(roomId, RoomType::Private,
            QStringLiteral("room%1").arg(roomId), RoomProperties(), 1, 1));
    }

    void addMember(qint64 userId, qint64 roomId)
    {
        ensureUser(userId);
        ensureRoom(roomId);
        storageCache()->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
            UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
    }

    void removeMember(qint64 userId, qint64 roomId)
    {
        storageCache()->userToRoomRelationDao()->deleteUserToRoomRelationByUserIdAndRoomId(
            userId, roomId);
    }

public:
    /// A plain message created at id * 1000, read by the given users.
    static TextMessage message(qint64 textMessageId, qint64 userId, qint64 roomId,
        qint64 parentTextMessageId = 0, const QList<qint64>& readerIds = {},
        TextMessageType textMessageType = TextMessageType::Regular)
    {
        TextMessageProperties properties;
        for (const qint64 readerId : readerIds) {
            properties.textMessageReadTimestamps().insert(readerId, textMessageId * 1000 + 7);
        }
        return TextMessage(textMessageId, userId, roomId, parentTextMessageId, textMessageType,
            TextMarkupType::TextPlain, QStringLiteral("text %1").arg(textMessageId), properties,
            textMessageId * 1000, textMessageId * 1000 + 1);
    }

protected:
    /// Writes the row only: a derived cache learns of it only through the notice a test sends.
    TextMessage store(const TextMessage& textMessage)
    {
        ensureUser(textMessage.userId());
        ensureRoom(textMessage.roomId());
        storageDao()->insertTextMessage(textMessage);
        return textMessage;
    }

    TextMessage storeUpdate(const TextMessage& textMessage)
    {
        ensureUser(textMessage.userId());
        ensureRoom(textMessage.roomId());
        storageDao()->updateTextMessage(textMessage);
        return textMessage;
    }

    /// Gives the row as it was, which is what a deletion notice carries.
    TextMessage storeDelete(qint64 textMessageId)
    {
        const TextMessage stored = storageDao()->findTextMessageByTextMessageId(textMessageId);
        EXPECT_FALSE(stored.isNull()) << textMessageId;
        storageDao()->deleteTextMessageByTextMessageId(textMessageId);
        return stored;
    }

    /// Writes the change and then sends the derived cache the notice that the text message
    /// cache would send for it.
    template <typename Cache> void insertAndNotify(Cache* cache, const TextMessage& textMessage)
    {
        cache->onTextMessageInserted(store(textMessage));
    }
    template <typename Cache> void updateAndNotify(Cache* cache, const TextMessage& textMessage)
    {
        const TextMessage old
            = storageDao()->findTextMessageByTextMessageId(textMessage.textMessageId());
        cache->onTextMessageUpdated(storeUpdate(textMessage), old);
    }
    template <typename Cache> void deleteAndNotify(Cache* cache, qint64 textMessageId)
    {
        cache->onTextMessageDeleted(storeDelete(textMessageId));
    }

    /// Renames a table from a second connection, so that the storage's next query of it fails
    /// as a damaged database would. The storage's open transaction is committed first (as the
    /// end of an event-loop pass does), or the second connection would wait for its lock.
    void renameTable(const QString& from, const QString& to)
    {
        QCoreApplication::processEvents();
        SQLiteDatabase other(m_storage->databaseFilePathName());
        other.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
    }

private:
    test_support::TempDir m_dir;
    /// Owned by the storage cache.
    StorageImpl* m_storage;
    std::unique_ptr<StorageCache> m_storageCache;
    QSet<qint64> m_userIds;
    QSet<qint64> m_roomIds;
};

/// Byte strings of the argument-list encoding, written out by hand so that a test states the
/// exact bytes it expects instead of trusting the encoder under test.
class ArgListBytes
{
public:
    ArgListBytes& int16(qint16 value) { return tag(4).little(value, 2); }
    ArgListBytes& int64(qint64 value) { return tag(8).little(value, 8); }
    ArgListBytes& int64List(const QList<qint64>& values)
    {
        tag(18).little(values.size(), 4);
        for (const qint64 value : values) {
            little(value, 8);
        }
        return *this;
    }
    ArgListBytes& byteArray(const QByteArray& value)
    {
        tag(24).little(value.size(), 4);
        m_bytes.append(value);
        return *this;
    }
    ArgListBytes& raw(const QByteArray& value)
    {
        m_bytes.append(value);
        return *this;
    }
    operator QByteArray() const { return m_bytes; }
    QByteArray bytes() const { return m_bytes; }

private:
    ArgListBytes& tag(char value)
    {
        m_bytes.append(value);
        return *this;
    }
    ArgListBytes& little(qint64 value, int width)
    {
        for (int i = 0; i < width; ++i) {
            m_bytes.append(char(quint64(value) >> (8 * i)));
        }
        return *this;
    }

    QByteArray m_bytes;
};

} // namespace storage_cache_test
