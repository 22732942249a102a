/*
 * Checks the storage as a whole on real files: the schema it creates, the access rights of its
 * folders and file, the errors of its constructor, and when writes become permanent. Writes made
 * through the DAOs join an open pass, which is committed when the event loop runs or when the
 * storage is destroyed. Several tests therefore read the file through a second connection, which
 * sees only what has been committed. The last test makes one COMMIT fail and follows the id
 * counters, in memory and in the file, through the lost pass and the one after it.
 */
#include "storage/src/StorageImpl.h"

#include "foundation/misc/src/DataLayerException.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/text_messages/src/LocalDataItem.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/LocalDataItemDao.h"
#include "storage/src/RoomDao.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/ServerPropertyDao.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace {

struct TableSchema
{
    // A plain pointer to a string literal, so it can be streamed straight into a failure message.
    const char* name;
    QString sql;
};

/// The stored texts of the tables, in the order the storage creates them (the referenced
/// tables before the referencing ones).
const QList<TableSchema>& tableSchemas()
{
    // Built on the first call and shared afterwards. The creation test compares both the order and
    // every character with sqlite_schema, so a new table or column needs its exact text here, at
    // the position where the storage creates it.
    static const QList<TableSchema> schemas = {
        { "ID_COUNTER",
            QStringLiteral(
                "CREATE TABLE ID_COUNTER (ENTITY_TYPE INTEGER PRIMARY KEY, NEXT_ENTITY_ID "
                "INTEGER)") },
        { "USER",
            QStringLiteral(
                "CREATE TABLE USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT UNIQUE NOT "
                "NULL, PASSWORD_HASH TEXT NOT NULL, ACCOUNT_STATUS INTEGER NOT NULL, IS_ADMIN "
                "INTEGER NOT NULL, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)") },
        { "USER_PICTURE",
            QStringLiteral(
                "CREATE TABLE USER_PICTURE (USER_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
                "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS "
                "INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID))") },
        { "ROOM",
            QStringLiteral(
                "CREATE TABLE ROOM (ROOM_ID INTEGER PRIMARY KEY, ROOM_TYPE INTEGER NOT NULL, "
                "ROOM_NAME TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)") },
        { "ROOM_PICTURE",
            QStringLiteral(
                "CREATE TABLE ROOM_PICTURE (ROOM_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
                "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS "
                "INTEGER NOT NULL, FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))") },
        { "USER_TO_ROOM_RELATION",
            QStringLiteral(
                "CREATE TABLE USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID INTEGER "
                "NOT NULL, PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), FOREIGN KEY "
                "(USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM "
                "(ROOM_ID))") },
        { "TEXT_MESSAGE",
            QStringLiteral(
                "CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID "
                "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT "
                "NULL, TEXT_MESSAGE_TYPE INTEGER NOT NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, "
                "TEXT_MESSAGE_TEXT TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES "
                "USER (USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))") },
        { "ATTACHMENT",
            QStringLiteral(
                "CREATE TABLE ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, TEXT_MESSAGE_ID "
                "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, ATTACHMENT_STATE INTEGER NOT NULL, "
                "FILE_NAME TEXT, FILE_SIZE INTEGER NOT NULL, FILE_CHECKSUM BLOB, PROPERTIES "
                "BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER "
                "NOT NULL, FOREIGN KEY (TEXT_MESSAGE_ID) REFERENCES TEXT_MESSAGE "
                "(TEXT_MESSAGE_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))") },
        { "ATTACHMENT_UPLOAD_TASK",
            QStringLiteral(
                "CREATE TABLE ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
                "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) "
                "REFERENCES ATTACHMENT (ATTACHMENT_ID))") },
        { "ATTACHMENT_DOWNLOAD_TASK",
            QStringLiteral(
                "CREATE TABLE ATTACHMENT_DOWNLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
                "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) "
                "REFERENCES ATTACHMENT (ATTACHMENT_ID))") },
        { "LOCAL_DATA_ITEM",
            QStringLiteral("CREATE TABLE LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID INTEGER PRIMARY KEY, "
                           "DATA_TYPE INTEGER NOT NULL, DATA BLOB)") },
        { "SERVER_PROPERTY",
            QStringLiteral("CREATE TABLE SERVER_PROPERTY (TYPE INTEGER PRIMARY KEY, DATA BLOB)") },
        { "USER_SESSION_SNAPSHOT",
            QStringLiteral(
                "CREATE TABLE USER_SESSION_SNAPSHOT (USER_SESSION_ID TEXT PRIMARY KEY, USER_ID "
                "INTEGER NOT NULL, PROPERTIES BLOB NOT NULL, LAST_ACCESSED_BY_CLIENT_UTC_MILLIS "
                "INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID))") }
    };
    return schemas;
}

// Opens its own connection, so it sees committed data only, even while a StorageImpl has the same
// file open. It reads two columns from each row as text, so the query has to select two.
QList<QStringList> rows(const QString& path, const QString& sql)
{
    SQLiteDatabase database(path);
    SQLiteStatementWrapper select(sql, &database);
    QList<QStringList> result;
    while (select.nextRow()) {
        // The braces matter: elements of a braced list are evaluated from left to right, so the
        // first column is read first. Ordinary function arguments have no such guarantee.
        result.append({ select.nextString(), select.nextString() });
    }
    return result;
}

// Returns the permission bits, or -1 when the path cannot be examined, which equals no expected
// mode, so a missing file fails the comparison.
int mode(const QString& path)
{
    // The word struct is needed because a function named stat exists as well and hides the type.
    struct stat info
    {
    };
    // The mask drops the file type: a regular file with mode 0100600 gives 0600.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Runs the call and returns the text of its exception, after checking that the StorageImpl
// constructor raised it. When nothing is raised the test is marked as failed and a null string
// comes back.
template <typename Call> QString raisedMessage(Call call)
{
    try {
        call();
    } catch (const DataLayerException& exception) {
        EXPECT_TRUE(exception.place().startsWith(
            QStringLiteral("StorageImpl::StorageImpl(const QString&, QObject*):")))
            << exception.place().toStdString();
        return QString::fromUtf8(exception.what());
    }
    ADD_FAILURE() << "no DataLayerException";
    return QString();
}

TEST(StorageImplTest, CreatesFolderAndEveryTableWithItsExactTextInOrder)
{
    test_support::TempDir dir;
    // Neither a nor a/b exists yet, so the storage has to create two levels of folders.
    const QString path = dir.filePath(QStringLiteral("a/b/orlimo_server_database_v9.db"));
    {
        // The storage is destroyed at once, so everything it created is committed and closed
        // before the file is examined.
        StorageImpl storage(path, nullptr);
    }

    // The rowid order of sqlite_schema is the order of creation here, as no table has been
    // dropped. The type filter leaves out the indexes, including those SQLite makes itself for
    // UNIQUE columns and composite keys.
    const QList<QStringList> tables = rows(path,
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' ORDER BY rowid"));
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(tables.size(), tableSchemas().size());
    for (int i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i][0], QString::fromLatin1(tableSchemas()[i].name));
        EXPECT_EQ(tables[i][1], tableSchemas()[i].sql) << tableSchemas()[i].name;
    }
    // The indexes the tables need for their own queries.
    const QList<QStringList> indexes = rows(path,
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND name LIKE "
                       "'IDX_%' ORDER BY name"));
    QStringList indexNames;
    for (const QStringList& index : indexes) {
        indexNames.append(index[0]);
    }
    for (const char* name : { "IDX_ATTACHMENT_ROOM_ID", "IDX_ATTACHMENT_TEXT_MESSAGE_ID",
             "IDX_LOCAL_DATA_ITEM_DATA_TYPE", "IDX_TEXT_MESSAGE_ROOM_ID",
             "IDX_TEXT_MESSAGE_USER_ID", "IDX_USER_IS_ADMIN", "IDX_USER_TO_ROOM_RELATION_ROOM_ID",
             "IDX_USER_TO_ROOM_RELATION_USER_ID", "IDX_USER_USER_NAME" }) {
        // Looks for each name and not for equal lists, so a further index does not fail the test,
        // but a missing or renamed one does.
        EXPECT_TRUE(indexNames.contains(QString::fromLatin1(name))) << name;
    }
    // The folders it made and the file hold secrets: owner only.
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("a"))), 0700);
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("a/b"))), 0700);
    EXPECT_EQ(mode(path), 0600);
}

TEST(StorageImplTest, ReopeningKeepsRowsAndCreatesNothingTwice)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("s.db"));
    {
        StorageImpl storage(path, nullptr);
        storage.serverPropertyDao()->insertOrReplaceServerProperty(
            ServerProperty::fromServerId(QByteArray("id")));
    }
    // Takes in indexes as well as tables, so an object that is created twice, dropped or made anew
    // with another text on reopening shows up as a difference.
    const QList<QStringList> before
        = rows(path, QStringLiteral("SELECT name, sql FROM sqlite_schema ORDER BY rowid"));
    StorageImpl storage(path, nullptr);
    EXPECT_EQ(
        rows(path, QStringLiteral("SELECT name, sql FROM sqlite_schema ORDER BY rowid")), before);
    // The equal schema alone would not show that the data survived, so the id written by the first
    // storage is read through the second.
    EXPECT_EQ(storage.serverPropertyDao()
                  ->findServerPropertyByServerPropertyType(
                      ServerPropertyType(ServerPropertyType::ServerId))
                  .toServerId(),
        QByteArray("id"));
}

TEST(StorageImplTest, RejectsEmptyPathFolderInTheWayAndForeignFiles)
{
    test_support::TempDir dir;
    EXPECT_EQ(raisedMessage([] { StorageImpl storage(QString(), nullptr); }),
        QStringLiteral("The databaseFilePathName is empty."));
    // The empty path has to be refused before anything is created, so the folder must still be
    // empty.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // An ordinary file stands where the path needs a folder, so plain/x cannot be created below
    // it.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString folder = QFileInfo(dir.filePath(QStringLiteral("plain/x"))).absolutePath();
    EXPECT_EQ(raisedMessage([&] {
        StorageImpl storage(dir.filePath(QStringLiteral("plain/x/s.db")), nullptr);
    }),
        QStringLiteral("Cannot create folder: ") + dir.filePath(QStringLiteral("plain/x")));

    QFile foreign(dir.filePath(QStringLiteral("foreign.db")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // The content must not be empty: SQLite takes an empty file for a new database. These 4096
    // bytes lack the SQLite header, so the file is refused.
    foreign.write(QByteArray(4096, 'x'));
    foreign.close();
    // Caught by hand and not through raisedMessage(), so only the start of the text is checked and
    // the place is left open.
    try {
        StorageImpl storage(foreign.fileName(), nullptr);
        ADD_FAILURE() << "opened a file that is no database";
    } catch (const DataLayerException& exception) {
        EXPECT_TRUE(QString::fromUtf8(exception.what())
                        .startsWith(QStringLiteral("file is not a database")));
    }
}

TEST(StorageImplTest, KeepsARelativePathAsGivenAndHasNoCacheHooks)
{
    test_support::TempDir dir;
    // The current folder belongs to the whole process, so it is remembered here and set back below
    // for the tests that run later.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        StorageImpl storage(QStringLiteral("sub/s.db"), nullptr);
        // The path comes back as it was given, not turned into an absolute one.
        EXPECT_EQ(storage.databaseFilePathName(), QStringLiteral("sub/s.db"));
        // Neither call may fail, and afterwards no item of type StorageCache may be stored.
        storage.saveCache();
        storage.clearCache();
        EXPECT_TRUE(storage.localDataItemDao()
                        ->selectLocalDataItemsByDataType(LocalDataItemDataType::StorageCache, -1)
                        .isEmpty());
    }
    QDir::setCurrent(previous);
    // Uses the absolute path, as the current folder has been set back by now, to show that the
    // relative path was resolved against the folder that was current at opening.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("sub/s.db"))));
}

TEST(StorageImplTest, DestructionCommitsTheOpenPass)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("s.db"));
    {
        StorageImpl storage(path, nullptr);
        storage.serverPropertyDao()->insertOrReplaceServerProperty(
            ServerProperty::fromServerId(QByteArray("kept")));
        // No event loop ran: the pass is still open when the storage goes.
    }
    // This connection sees only committed rows, so finding one proves that the destructor
    // committed the pass and did not drop it.
    EXPECT_EQ(rows(path, QStringLiteral("SELECT TYPE, DATA FROM SERVER_PROPERTY")).size(), 1);
}

TEST(StorageImplTest, ForeignKeysRefuseToDeleteAReferencedRow)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("s.db"));
    StorageImpl storage(path, nullptr);
    // The user and the room must come before the relation, which references both.
    storage.userDao()->insertOrReplaceUser(User(1, QStringLiteral("ann"), QStringLiteral("h"),
        UserStatus::Active, false, UserProperties(), 10, 10));
    storage.roomDao()->insertOrReplaceRoom(
        Room(2, RoomType::Public, QStringLiteral("r"), RoomProperties(), 10, 10));
    storage.userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
        UserToRoomRelation(1, 2, UserToRoomRelationProperties()));
    // SQLite by default ignores foreign keys unless a connection turns them on, so this also shows
    // that the storage's connection enforces them. The key is not deferred, so the delete itself
    // fails and not the later COMMIT.
    try {
        storage.userDao()->deleteUserByUserId(1);
        ADD_FAILURE() << "deleted a user that a membership references";
    } catch (const DataLayerException& exception) {
        EXPECT_STREQ(exception.what(), "constraint failed");
    }
    // The refused delete must leave both the user and the membership in place, and the storage
    // must still answer queries.
    EXPECT_FALSE(storage.userDao()->findUserByUserId(1).isNull());
    EXPECT_FALSE(
        storage.userToRoomRelationDao()->findUserToRoomRelationByUserIdAndRoomId(1, 2).isNull());
}

/// The ids that one user, one room, one message of his in it and one attachment of that
/// message were given, in that order.
struct CreatedIds
{
    qint64 userId;
    qint64 roomId;
    qint64 textMessageId;
    qint64 attachmentId;
};

// Takes an id from each counter and inserts the row before going on, because the message
// references the user and the room, and the attachment references the message and the room. The
// name also serves as room name, message text and file name. It must be new on each call, since
// USER_NAME is unique. Nothing is committed here: the caller ends the pass.
CreatedIds createUserRoomMessageAndAttachment(StorageImpl& storage, const QString& userName)
{
    CreatedIds ids {};
    ids.userId = storage.userDao()->nextUserId();
    storage.userDao()->insertOrReplaceUser(User(ids.userId, userName, QStringLiteral("h"),
        UserStatus::Active, false, UserProperties(), 10, 10));
    ids.roomId = storage.roomDao()->nextRoomId();
    storage.roomDao()->insertOrReplaceRoom(
        Room(ids.roomId, RoomType::Public, userName, RoomProperties(), 10, 10));
    ids.textMessageId = storage.textMessageDao()->nextTextMessageId();
    storage.textMessageDao()->insertTextMessage(
        TextMessage(ids.textMessageId, ids.userId, ids.roomId, 0, TextMessageType::Regular,
            TextMarkupType::TextPlain, userName, TextMessageProperties(), 10, 10));
    ids.attachmentId = storage.attachmentDao()->nextAttachmentId();
    storage.attachmentDao()->insertAttachment(Attachment(ids.attachmentId, ids.textMessageId,
        ids.roomId, AttachmentState(AttachmentState::ReadyForDownloadFromServerToClient), userName,
        1, QByteArray(20, 'c'), AttachmentProperties(true), 10, 10));
    return ids;
}

// Reads the counter as it stands in the file, not the one the running storage works with, and
// gives -1 when the type has no row. The stored value is the next id, one more than the last one
// handed out. In this test type 1 stands for users, 2 for rooms, 3 for messages and 5 for
// attachments.
qint64 storedNextId(const QString& path, int entityType)
{
    SQLiteDatabase database(path);
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = %1")
            .arg(entityType),
        &database);
    return select.nextRow() ? select.nextInt64() : -1;
}

// The storage commits its pass from the event loop, which does not run by itself in a test.
// Without this call the writes stay in the open pass and a second connection does not see them.
void endPass() { QCoreApplication::processEvents(); }

TEST(StorageImplTest, IdsOfALostPassAreNeverHandedOutAgain)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("s.db"));
    StorageImpl storage(path, nullptr);
    // A committed pass first, so that the user and room counters have stored rows to go back
    // to; those of messages and attachments have none until the lost pass writes them.
    const qint64 committedUserId = storage.userDao()->nextUserId();
    const qint64 committedRoomId = storage.roomDao()->nextRoomId();
    endPass();
    ASSERT_EQ(storedNextId(path, 1), committedUserId + 1);
    ASSERT_EQ(storedNextId(path, 2), committedRoomId + 1);

    // Every user inserted from now on leaves a dangling deferred reference behind: the writes
    // of the pass succeed and only its COMMIT fails.
    {
        // A second connection can change the schema here because the pass has just ended, so the
        // storage holds no open write transaction that would lock it out.
        SQLiteDatabase behindTheBack(path);
        // Database exec() runs every statement in the text, unlike a prepared statement, which
        // stops after the first. No room has the id -1, and a deferred reference is checked only
        // at COMMIT.
        behindTheBack.exec(QStringLiteral(
            "CREATE TABLE DANGLING (ROOM_ID INTEGER REFERENCES ROOM (ROOM_ID) DEFERRABLE "
            "INITIALLY DEFERRED); CREATE TRIGGER DANGLE AFTER INSERT ON USER BEGIN INSERT INTO "
            "DANGLING VALUES (-1); END;"));
    }
    CreatedIds lost {};
    {
        test_support::LogCapture log;
        // All inserts must succeed here. An exception would mean that the pass broke on a write
        // and not on its COMMIT.
        lost = createUserRoomMessageAndAttachment(storage, QStringLiteral("bob"));
        endPass();
        // The COMMIT runs from the event loop, where no caller could catch an exception, so the
        // failure shows up as a critical log entry, exactly one for the one lost pass.
        ASSERT_EQ(log.texts(QtCriticalMsg).size(), 1);
    }
    // The failed COMMIT has undone the whole pass: the user is gone, the user counter in the file
    // is back at its earlier value, and the message counter has no row at all.
    ASSERT_TRUE(storage.userDao()->findUserByUserId(lost.userId).isNull());
    ASSERT_EQ(storedNextId(path, 1), committedUserId + 1);
    ASSERT_EQ(storedNextId(path, 3), -1);
    {
        SQLiteDatabase behindTheBack(path);
        // The trigger has to go too: left without its table, it would make every later insert of a
        // user fail.
        behindTheBack.exec(QStringLiteral("DROP TRIGGER DANGLE; DROP TABLE DANGLING;"));
    }

    // Say the committed user id was 1: the file then holds 2 and the lost user got 2. A storage
    // that went back to the file would hand out 2 again, so the new id must be 3 or more. Messages
    // and attachments test the other case, where there is no stored row to go back to.
    const CreatedIds next = createUserRoomMessageAndAttachment(storage, QStringLiteral("cid"));
    endPass();
    EXPECT_GT(next.userId, lost.userId);
    EXPECT_GT(next.roomId, lost.roomId);
    EXPECT_GT(next.textMessageId, lost.textMessageId);
    EXPECT_GT(next.attachmentId, lost.attachmentId);
    // The stored counters moved on past every id handed out, so a restart keeps them unused.
    EXPECT_EQ(storedNextId(path, 1), next.userId + 1);
    EXPECT_EQ(storedNextId(path, 2), next.roomId + 1);
    EXPECT_EQ(storedNextId(path, 3), next.textMessageId + 1);
    EXPECT_EQ(storedNextId(path, 5), next.attachmentId + 1);
    // The last row of the chain can be found, so the storage keeps working after a failed COMMIT
    // and the new pass went through.
    EXPECT_FALSE(storage.attachmentDao()->findAttachmentByAttachmentId(next.attachmentId).isNull());
}

} // namespace
