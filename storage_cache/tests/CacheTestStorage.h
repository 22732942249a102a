#pragma once

// A real storage on a fresh database file for the caches' tests, with the means to change the
// file behind the storage's back through a second connection: that is how a test tells a read
// answered from memory from one that reached the table, and how it makes a table refuse writes
// or reads.

#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/RoomDao.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"
#include "test_support/src/TempDir.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace storage_cache_test {

inline User makeUser(qint64 userId, const QString& userName, bool isAdmin = false)
{
    return User(userId, userName, QStringLiteral("hash-") + userName,
        UserStatus(UserStatus::Active), isAdmin, UserProperties(), 1000 + userId, 2000 + userId);
}

inline Room makeRoom(qint64 roomId, const QString& roomName = QString())
{
    return Room(roomId, RoomType(RoomType::Public),
        roomName.isEmpty() ? QStringLiteral("room %1").arg(roomId) : roomName, RoomProperties(),
        3000 + roomId, 4000 + roomId);
}

inline TextMessage makeTextMessage(qint64 textMessageId, qint64 userId, qint64 roomId,
    qint64 parentTextMessageId = 0, qint64 createdUtcMillis = -1)
{
    const qint64 created = createdUtcMillis >= 0 ? createdUtcMillis : textMessageId * 1000;
    return TextMessage(textMessageId, userId, roomId, parentTextMessageId,
        TextMessageType(TextMessageType::Regular), TextMarkupType(TextMarkupType::TextPlain),
        QStringLiteral("text %1").arg(textMessageId), TextMessageProperties(), created,
        created + 1);
}

inline Attachment makeAttachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId)
{
    return Attachment(attachmentId, textMessageId, roomId,
        AttachmentState(AttachmentState::Initial), QStringLiteral("file-%1").arg(attachmentId), 10,
        QByteArray(), AttachmentProperties(), 100, 100);
}

class CacheTestStorage
{
public:
    CacheTestStorage()
        : m_path(m_dir.filePath(QStringLiteral("orlimo_server_database_v9.db")))
    {
        open();
    }
    ~CacheTestStorage() { close(); }

    StorageImpl* storage() const { return m_storage.get(); }
    const QString& path() const { return m_path; }

    void open() { m_storage = std::make_unique<StorageImpl>(m_path, nullptr); }
    void close() { m_storage.reset(); }
    /// Hands the open storage over, to a facade that takes it as its own.
    StorageImpl* release() { return m_storage.release(); }

    /// Ends the event-loop pass, which commits the storage's open transaction; a second
    /// connection could not write before that.
    static void endPass() { QCoreApplication::processEvents(); }

    /// Runs the statements on a connection of its own, after the pass has ended.
    void execBehindTheBack(const QString& sql) const
    {
        endPass();
        SQLiteDatabase database(m_path);
        database.exec(sql);
    }

    qint64 scalarBehindTheBack(const QString& sql) const
    {
        endPass();
        SQLiteDatabase database(m_path);
        SQLiteStatementWrapper select(sql, &database);
        return select.nextRow() ? select.nextInt64() : -1;
    }

    /// Every insert, update and delete on the table fails with "constraint failed".
    void blockWrites(const QString& table) const
    {
        QString sql;
        for (const char* operation : { "INSERT", "UPDATE", "DELETE" }) {
            sql += QStringLiteral("CREATE TRIGGER BLOCK_%1_%2 BEFORE %2 ON %1 BEGIN SELECT "
                                  "RAISE(ABORT, 'blocked'); END;")
                       .arg(table, QLatin1String(operation));
        }
        execBehindTheBack(sql);
    }

    void unblockWrites(const QString& table) const
    {
        QString sql;
        for (const char* operation : { "INSERT", "UPDATE", "DELETE" }) {
            sql += QStringLiteral("DROP TRIGGER BLOCK_%1_%2;").arg(table, QLatin1String(operation));
        }
        execBehindTheBack(sql);
    }

    /// The table is out of reach until restoreTable: every statement on it fails.
    void hideTable(const QString& table) const
    {
        execBehindTheBack(QStringLiteral("ALTER TABLE %1 RENAME TO %1_HIDDEN").arg(table));
    }

    void restoreTable(const QString& table) const
    {
        execBehindTheBack(QStringLiteral("ALTER TABLE %1_HIDDEN RENAME TO %1").arg(table));
    }

    /// Users 1 to count, rooms 1 to count, one text message per room (id 100 + room id) and one
    /// attachment per text message (id 200 + room id), stored through the storage's own DAOs.
    void storeReferencedRows(int count) const
    {
        for (int i = 1; i <= count; ++i) {
            m_storage->userDao()->insertOrReplaceUser(makeUser(i, QStringLiteral("user%1").arg(i)));
            m_storage->roomDao()->insertOrReplaceRoom(makeRoom(i));
            m_storage->textMessageDao()->insertTextMessage(makeTextMessage(100 + i, i, i));
            m_storage->attachmentDao()->insertAttachment(makeAttachment(200 + i, 100 + i, i));
        }
    }

private:
    test_support::TempDir m_dir;
    QString m_path;
    std::unique_ptr<StorageImpl> m_storage;
};

} // namespace storage_cache_test
