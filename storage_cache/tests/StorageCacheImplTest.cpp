/*
 * Exercises StorageCacheImpl as the owner of a storage and the front for its tables. Most tests
 * call createFacade(), which moves the fixture's storage into the facade; the BehindTheBack
 * helpers then reach the database past the caches. Writes gather in a pass that endPass() commits,
 * unless a forced commit comes first, and a lost pass has to clear the caches so that memory and
 * file agree again. Destroying the facade tries to save a snapshot and takes the storage with it,
 * after which a test can reopen the file.
 */
#include "storage_cache/src/impl/StorageCacheImpl.h"

#include "foundation/misc/src/DataLayerException.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationBundle.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "storage/src/AttachmentDownloadTaskDao.h"
#include "storage/src/AttachmentUploadTaskDao.h"
#include "storage/src/LocalDataItemDao.h"
#include "storage/src/ServerPropertyDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage_cache/src/StorageCache.h"
#include "storage_cache/src/impl/AttachmentDownloadTaskCache.h"
#include "storage_cache/src/impl/AttachmentUploadTaskCache.h"
#include "storage_cache/src/impl/LocalDataItemCache.h"
#include "storage_cache/src/impl/RoomCache.h"
#include "storage_cache/src/impl/RoomPictureCache.h"
#include "storage_cache/src/impl/ServerPropertyCache.h"
#include "storage_cache/src/impl/UserCache.h"
#include "storage_cache/src/impl/UserPictureCache.h"
#include "storage_cache/src/impl/UserToRoomRelationCache.h"
#include "storage_cache/src/impl/attachment_cache/AttachmentCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using storage_cache_test::CacheTestStorage;
using storage_cache_test::makeRoom;
using storage_cache_test::makeUser;

class StorageCacheImplTest : public ::testing::Test
{
protected:
    // Runs before a facade exists, so the rows are in the tables when the caches first read them.
    // The tests count on two users and two rooms, on messages 101 and 102, and on attachments 201
    // and 202.
    StorageCacheImplTest() { m_storage.storeReferencedRows(2); }

    // Hands the fixture's storage over to a new facade. The raw pointer has to be taken before
    // release() gives the storage up; it owns nothing and is valid only as long as the facade
    // lives. To call this a second time, a test first resets m_facade and reopens m_storage.
    StorageCache* createFacade(QObject* parent = nullptr)
    {
        m_storagePointer = m_storage.storage();
        m_facade.reset(StorageCache::createImpl(m_storage.release(), parent));
        return m_facade.get();
    }

    storage_cache_impl::StorageCacheImpl* impl() const
    {
        return static_cast<storage_cache_impl::StorageCacheImpl*>(m_facade.get());
    }

    CacheTestStorage m_storage;
    StorageImpl* m_storagePointer = nullptr;
    // Declared last and so destroyed first: the save in the facade's destructor runs while
    // m_storage still exists.
    std::unique_ptr<StorageCache> m_facade;
};

TEST_F(StorageCacheImplTest, HandsOutOneCacheObjectPerTableAndTheStoragesOwnSessionTable)
{
    StorageCache* facade = createFacade();

    // dynamic_cast gives null for an object of another class, so each check covers both that a
    // table is handed out and that it is the expected cache.
    EXPECT_NE(dynamic_cast<storage_cache_impl::UserCache*>(facade->userDao()), nullptr);
    EXPECT_NE(
        dynamic_cast<storage_cache_impl::UserPictureCache*>(facade->userPictureDao()), nullptr);
    EXPECT_NE(dynamic_cast<storage_cache_impl::RoomCache*>(facade->roomDao()), nullptr);
    EXPECT_NE(
        dynamic_cast<storage_cache_impl::RoomPictureCache*>(facade->roomPictureDao()), nullptr);
    EXPECT_NE(
        dynamic_cast<storage_cache_impl::UserToRoomRelationCache*>(facade->userToRoomRelationDao()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<storage_cache_impl::TextMessageCache*>(facade->textMessageDao()), nullptr);
    EXPECT_NE(dynamic_cast<storage_cache_impl::AttachmentCache*>(facade->attachmentDao()), nullptr);
    EXPECT_NE(dynamic_cast<storage_cache_impl::AttachmentUploadTaskCache*>(
                  facade->attachmentUploadTaskDao()),
        nullptr);
    EXPECT_NE(dynamic_cast<storage_cache_impl::AttachmentDownloadTaskCache*>(
                  facade->attachmentDownloadTaskDao()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<storage_cache_impl::LocalDataItemCache*>(facade->localDataItemDao()), nullptr);
    EXPECT_NE(dynamic_cast<storage_cache_impl::ServerPropertyCache*>(facade->serverPropertyDao()),
        nullptr);

    // The same objects on every call.
    EXPECT_EQ(facade->userDao(), facade->userDao());
    EXPECT_EQ(facade->textMessageDao(), facade->textMessageDao());
    EXPECT_EQ(facade->serverPropertyDao(), facade->serverPropertyDao());

    // The session table has no cache in front of it, so the facade must return the storage's own
    // object.
    EXPECT_EQ(facade->userSessionSnapshotDao(), m_storagePointer->userSessionSnapshotDao());
    // Comparing addresses shows that the facade passes on a reference to the storage's own string
    // and not to a copy.
    EXPECT_EQ(&facade->databaseFilePathName(), &m_storagePointer->databaseFilePathName());
    EXPECT_EQ(facade->databaseFilePathName(), m_storage.path());
}

TEST_F(StorageCacheImplTest, TakesTheStorageOverAndDestroysItWhateverItsFormerParent)
{
    QObject formerParent;
    QObject owner;
    // A path of its own keeps this storage apart from the one the fixture still holds, as
    // createFacade() is not called here.
    auto* storage = new StorageImpl(m_storage.path() + QStringLiteral(".other"), &formerParent);
    QPointer<StorageImpl> watched(storage);

    StorageCache* facade = StorageCache::createImpl(storage, &owner);
    EXPECT_EQ(storage->parent(), facade);
    EXPECT_EQ(facade->parent(), &owner);
    // A QObject deletes its children, so the storage must have left this list, or its former
    // parent would be a second owner.
    EXPECT_TRUE(formerParent.children().isEmpty());

    delete facade;
    // A QPointer turns null when its object is destroyed, which makes the end of the storage
    // visible without touching freed memory.
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(owner.children().isEmpty());
}

TEST_F(StorageCacheImplTest, TheOwnerOfTheFacadeDestroysItAndTheStorage)
{
    auto owner = std::make_unique<QObject>();
    auto* storage = new StorageImpl(m_storage.path() + QStringLiteral(".other"), nullptr);
    QPointer<StorageImpl> watchedStorage(storage);
    QPointer<StorageCache> watchedFacade(StorageCache::createImpl(storage, owner.get()));

    // Destruction runs down two levels: the owner deletes its child, the facade, and the facade
    // takes the storage with it.
    owner.reset();
    EXPECT_TRUE(watchedFacade.isNull());
    EXPECT_TRUE(watchedStorage.isNull());
}

TEST_F(StorageCacheImplTest, WorksThroughAPlainStoragePointer)
{
    StorageCache* facade = createFacade();
    Storage* storage = facade;
    EXPECT_EQ(storage->userDao(), facade->userDao());
    EXPECT_EQ(storage->localDataItemDao(), facade->localDataItemDao());

    // Fills the user cache before the row changes. Without this read the last check would find the
    // new name in the table even if clearCache() did nothing.
    EXPECT_EQ(storage->userDao()->selectAllUsers().users().size(), 2);
    m_storage.execBehindTheBack(
        QStringLiteral("UPDATE USER SET USER_NAME = 'renamed' WHERE USER_ID = 1"));
    // The hook of the plain interface reaches the caches.
    storage->clearCache();
    EXPECT_EQ(storage->userDao()->findUserByUserId(1).userName(), QStringLiteral("renamed"));
}

// A read through the facade fills a cache; a change behind its back stays unseen until the
// facade is cleared, which must reach each cache.
struct ClearCase
{
    const char* name;
    // Turns what a table answers into a string, so that one test body can compare names, counts
    // and missing rows alike.
    std::function<QString(StorageCache*)> read;
    // SQL that is run past the facade, so no cache hears of it.
    const char* change;
    // Expected twice: on the first read, and again after the change as long as the cache has not
    // been cleared.
    const char* before;
    const char* after;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const ClearCase& value, std::ostream* os) { *os << value.name; }

class StorageCacheImplClearTest : public StorageCacheImplTest,
                                  public ::testing::WithParamInterface<ClearCase>
{
};

TEST_P(StorageCacheImplClearTest, DropsWhatTheCacheHeldAndReadsTheTableAgain)
{
    StorageCache* facade = createFacade();
    const ClearCase& clear = GetParam();
    EXPECT_EQ(clear.read(facade), QString::fromUtf8(clear.before));
    m_storage.execBehindTheBack(QString::fromUtf8(clear.change));
    // Still the old value, which proves that the cache answered. Without this check a cache that
    // kept nothing would pass the test too.
    EXPECT_EQ(clear.read(facade), QString::fromUtf8(clear.before));

    test_support::LogCapture log;
    facade->clearCache();
    EXPECT_EQ(clear.read(facade), QString::fromUtf8(clear.after));
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

// Each case reads one row or count, changes just that through SQL, and names its test by the
// function at the end. GoogleTest needs these names to be unique and made of letters, digits and
// underscores, so a new case has to keep to that.
INSTANTIATE_TEST_SUITE_P(Caches, StorageCacheImplClearTest,
    ::testing::Values(
        ClearCase { "User",
            [](StorageCache* facade) { return facade->userDao()->findUserByUserId(1).userName(); },
            "UPDATE USER SET USER_NAME = 'renamed' WHERE USER_ID = 1", "user1", "renamed" },
        ClearCase { "Room",
            [](StorageCache* facade) { return facade->roomDao()->findRoomByRoomId(2).roomName(); },
            "UPDATE ROOM SET ROOM_NAME = 'renamed' WHERE ROOM_ID = 2", "room 2", "renamed" },
        ClearCase { "Membership",
            [](StorageCache* facade) {
                // Compares the number of memberships: none at first, and one after user 1 is put
                // into room 2.
                return QString::number(
                    facade->userToRoomRelationDao()->selectAllUserToRoomRelations().size());
            },
            "INSERT INTO USER_TO_ROOM_RELATION VALUES (1, 2, NULL)", "0", "1" },
        ClearCase { "TextMessage",
            [](StorageCache* facade) {
                return facade->textMessageDao()->findTextMessageByTextMessageId(101).text();
            },
            "UPDATE TEXT_MESSAGE SET TEXT_MESSAGE_TEXT = 'changed' WHERE TEXT_MESSAGE_ID = 101",
            "text 101", "changed" },
        ClearCase { "Attachment",
            [](StorageCache* facade) {
                return facade->attachmentDao()->findAttachmentByAttachmentId(202).fileName();
            },
            "UPDATE ATTACHMENT SET FILE_NAME = 'changed' WHERE ATTACHMENT_ID = 202", "file-202",
            "changed" },
        ClearCase { "UploadTask",
            [](StorageCache* facade) {
                // No task is stored for attachment 201 at first, so this case and the next one
                // check that a remembered miss is dropped as well as a remembered row.
                return facade->attachmentUploadTaskDao()
                    ->findAttachmentUploadTaskByAttachmentId(201)
                    .filePathName();
            },
            "INSERT INTO ATTACHMENT_UPLOAD_TASK VALUES (201, '/up', 1)", "", "/up" },
        ClearCase { "DownloadTask",
            [](StorageCache* facade) {
                return facade->attachmentDownloadTaskDao()
                    ->findAttachmentDownloadTaskByAttachmentId(201)
                    .filePathName();
            },
            "INSERT INTO ATTACHMENT_DOWNLOAD_TASK VALUES (201, '/down', 1)", "", "/down" },
        ClearCase { "ServerProperty",
            [](StorageCache* facade) {
                // Only the presence of the row is compared, so the bytes stored by the change
                // below do not matter to the result.
                return facade->serverPropertyDao()
                           ->findServerPropertyByServerPropertyType(ServerPropertyType::ServerId)
                           .isNull()
                    ? QStringLiteral("null")
                    : QStringLiteral("stored");
            },
            "INSERT INTO SERVER_PROPERTY VALUES (11, x'0102')", "null", "stored" }),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

TEST_F(StorageCacheImplTest, ClearingAFreshFacadeChangesNothingVisible)
{
    StorageCache* facade = createFacade();
    // Nothing has been read yet, so this clears caches that hold nothing; the reads after it must
    // still match the storage's own answers.
    facade->clearCache();
    EXPECT_EQ(facade->userDao()->selectAllUsers().users(),
        m_storagePointer->userDao()->selectAllUsers().users());
    EXPECT_EQ(facade->roomDao()->selectAllRooms().rooms(),
        m_storagePointer->roomDao()->selectAllRooms().rooms());
    EXPECT_EQ(facade->textMessageDao()->findTextMessageByTextMessageId(102),
        m_storagePointer->textMessageDao()->findTextMessageByTextMessageId(102));
}

TEST_F(StorageCacheImplTest, WritesThroughTheFacadeReachTheDatabaseFile)
{
    StorageCache* facade = createFacade();
    facade->userDao()->insertOrReplaceUser(makeUser(7, QStringLiteral("seven")));
    facade->roomDao()->insertOrReplaceRoom(makeRoom(7));
    // Comes after the writes of user 7 and room 7, the two rows it refers to.
    facade->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
        UserToRoomRelation(7, 7, UserToRoomRelationProperties()));
    facade->attachmentUploadTaskDao()->insertOrReplaceAttachmentUploadTask(AttachmentUploadTask(
        202, QStringLiteral("/up"), AttachmentUploadTaskState(AttachmentUploadTaskState::Paused)));
    facade->serverPropertyDao()->insertOrReplaceServerProperty(ServerProperty::fromServerId("id"));
    // No endPass() comes before this: destroying the facade has to bring the five writes into the
    // file. It also ends the old storage, so the one opened next reads what was really stored,
    // with no cache in between.
    m_facade.reset();

    m_storage.open();
    StorageImpl* storage = m_storage.storage();
    EXPECT_EQ(storage->userDao()->findUserByUserName(QStringLiteral("seven")).userId(), 7);
    EXPECT_FALSE(storage->roomDao()->findRoomByRoomId(7).isNull());
    EXPECT_FALSE(
        storage->userToRoomRelationDao()->findUserToRoomRelationByUserIdAndRoomId(7, 7).isNull());
    EXPECT_EQ(storage->attachmentUploadTaskDao()
                  ->findAttachmentUploadTaskByAttachmentId(202)
                  .filePathName(),
        QStringLiteral("/up"));
    EXPECT_EQ(storage->serverPropertyDao()->findServerPropertyByServerPropertyType(
                  ServerPropertyType::ServerId),
        ServerProperty::fromServerId("id"));
}

TEST_F(StorageCacheImplTest, PrintsTheElevenCachesInMemberOrder)
{
    StorageCache* facade = createFacade();
    // Asks the two caches for their own text, so the test fixes their place in the line but not
    // their format. It is a lambda because the text is needed anew after the reads below.
    auto middle = [&] {
        return static_cast<storage_cache_impl::TextMessageCache*>(facade->textMessageDao())
                   ->toString()
            + QStringLiteral(", ")
            + static_cast<storage_cache_impl::AttachmentCache*>(facade->attachmentDao())
                  ->toString();
    };
    // Nothing has been read so far. The room and membership caches print empty brackets while they
    // have loaded nothing, which differs from having loaded an empty table.
    EXPECT_EQ(facade->toString(),
        QStringLiteral("StorageCacheImpl[UserCache[0], UserPictureCache[0], RoomCache[], "
                       "RoomPictureCache[0], UserToRoomRelationCache[], ")
            + middle()
            + QStringLiteral(", AttachmentUploadTaskCache[0], AttachmentDownloadTaskCache[0], "
                             "LocalDataItemCache[Empty], ServerPropertyCache[m_hash.size()=0]]"));

    facade->userDao()->selectAllUsers();
    facade->roomDao()->selectAllRooms();
    facade->userToRoomRelationDao()->selectAllUserToRoomRelations();
    facade->attachmentDownloadTaskDao()->selectAllAttachmentDownloadTasks();
    facade->serverPropertyDao()->findServerPropertyByServerPropertyType(
        ServerPropertyType::ServerId);
    // The reads above change four entries. Users and rooms show 2 each, the membership cache
    // prints an empty bundle because it has now loaded a table without rows, and the server
    // property count is 1 for a remembered null. The download tasks were read too, but with no
    // rows their count stays 0.
    EXPECT_EQ(facade->toString(),
        QStringLiteral("StorageCacheImpl[UserCache[2], UserPictureCache[0], "
                       "RoomCache[m_roomSetPtr->size()=2], RoomPictureCache[0], "
                       "UserToRoomRelationCache[m_bundlePtr->toString()=")
            + UserToRoomRelationBundle().toString() + QStringLiteral("], ") + middle()
            + QStringLiteral(", AttachmentUploadTaskCache[0], AttachmentDownloadTaskCache[0], "
                             "LocalDataItemCache[Empty], ServerPropertyCache[m_hash.size()=1]]"));
}

TEST_F(StorageCacheImplTest, LogsItsLifeAsDebugLines)
{
    // Has to exist before the facade, whose construction writes the first two lines. The filter
    // then keeps only the lines with the flame, so other debug output does not matter.
    test_support::LogCapture log;
    createFacade();
    EXPECT_EQ(log.texts(QtDebugMsg).filter(QStringLiteral("🔥")),
        QStringList({ QStringLiteral("🔥 LOADING CACHE"), QStringLiteral("🔥 CACHE IS EMPTY") }));
    // Drops the lines from the start, so that the next list holds only what the destruction
    // writes.
    log.clear();
    m_facade.reset();
    EXPECT_EQ(log.texts(QtDebugMsg).filter(QStringLiteral("🔥")),
        QStringList({ QStringLiteral("🔥 SAVING CACHE"), QStringLiteral("🔥 CACHE SAVED"),
            QStringLiteral("🔥 CACHE DESTROYED") }));
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

TEST_F(StorageCacheImplTest, SaveCacheReplacesTheSnapshotRowAtOnce)
{
    StorageCache* facade = createFacade();
    facade->saveCache();
    // Committed: another connection sees the row without the pass having ended.
    SQLiteDatabase other(m_storage.path());
    // Prepares a new statement on each call, so it sees what is committed at that moment.
    auto rows = [&] {
        SQLiteStatementWrapper select(
            QStringLiteral("SELECT LOCAL_DATA_ITEM_ID FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = 2"),
            &other);
        QList<qint64> ids;
        while (select.nextRow()) {
            ids.append(select.nextInt64());
        }
        return ids;
    };
    const QList<qint64> first = rows();
    ASSERT_EQ(first.size(), 1);

    facade->saveCache();
    const QList<qint64> second = rows();
    ASSERT_EQ(second.size(), 1);
    // Still one row but with a higher id: the second save puts a new row in place of the old one.
    // An update in place would keep the id, and a plain insert would leave two rows.
    EXPECT_GT(second.at(0), first.at(0));
}

TEST_F(StorageCacheImplTest, AFailedSaveAtDestructionIsLoggedAndTheStorageStillGoes)
{
    createFacade();
    m_storage.blockWrites(QStringLiteral("LOCAL_DATA_ITEM"));
    // An explicit save passes its failure on to the caller. The refused statement also marks the
    // current pass as lost, which leads to the second critical line below.
    EXPECT_THROW(m_facade->saveCache(), DataLayerException);

    test_support::LogCapture log;
    // The destructor tries the save again while writes are still blocked; this time the failure is
    // logged and does not leave the destructor as an exception.
    m_facade.reset();
    // The pass of the first failure ends as a lost one when the storage goes.
    const QStringList criticals = log.texts(QtCriticalMsg);
    // The first line comes from the save in the destructor, the second from the end of the pass
    // that held the failed statement.
    ASSERT_EQ(criticals.size(), 2);
    EXPECT_TRUE(criticals.at(0).startsWith(QStringLiteral("Can't save StorageCacheImpl:")));
    EXPECT_TRUE(criticals.at(0).contains(QStringLiteral("constraint failed")));
    EXPECT_TRUE(criticals.at(1).contains(QStringLiteral("a statement failed")));
    // There is no CACHE SAVED line between the two, yet the destruction runs to its end.
    EXPECT_EQ(log.texts(QtDebugMsg).filter(QStringLiteral("🔥")),
        QStringList({ QStringLiteral("🔥 SAVING CACHE"), QStringLiteral("🔥 CACHE DESTROYED") }));

    // No snapshot: the next start finds none.
    m_storage.unblockWrites(QStringLiteral("LOCAL_DATA_ITEM"));
    m_storage.open();
    // Without this the captured lines of the old facade would be searched along with those of the
    // new one.
    log.clear();
    createFacade();
    EXPECT_TRUE(log.texts(QtDebugMsg).contains(QStringLiteral("🔥 CACHE IS EMPTY")));
}

/// Every user inserted from now on leaves a dangling deferred reference behind, so the pass's
/// writes all succeed and only its COMMIT fails, with "constraint failed".
void armFailingCommit(const CacheTestStorage& storage)
{
    // SQLite checks a deferred reference at COMMIT and not at the INSERT. No test stores a room
    // with id -1, so nothing later in the pass can satisfy it.
    storage.execBehindTheBack(QStringLiteral(
        "CREATE TABLE DANGLING (ROOM_ID INTEGER REFERENCES ROOM (ROOM_ID) DEFERRABLE INITIALLY "
        "DEFERRED); CREATE TRIGGER DANGLE AFTER INSERT ON USER BEGIN INSERT INTO DANGLING "
        "VALUES (-1); END;"));
}

// Undoes armFailingCommit(), so that inserting a user no longer breaks the commit. The trigger
// goes first because it writes to the table: without the table, it would make the insert of a user
// fail.
void disarmFailingCommit(const CacheTestStorage& storage)
{
    storage.execBehindTheBack(QStringLiteral("DROP TRIGGER DANGLE; DROP TABLE DANGLING;"));
}

TEST_F(StorageCacheImplTest, ALostPassIsLoggedAndClearsTheCacheSoReadsEqualTheFile)
{
    StorageCache* facade = createFacade();
    armFailingCommit(m_storage);
    facade->userDao()->insertOrReplaceUser(makeUser(3, QStringLiteral("user3")));
    facade->roomDao()->insertOrReplaceRoom(makeRoom(3));
    // Before the pass ends, the facade serves the new user as if it were stored; this is the state
    // that the failed commit has to take back.
    ASSERT_EQ(facade->userDao()->findUserByUserId(3).userId(), 3);

    test_support::LogCapture log;
    // The failure shows up as a critical log line and not as an exception, unlike the forced
    // commit in the next test, which raises to its caller.
    CacheTestStorage::endPass();
    const QStringList criticals = log.texts(QtCriticalMsg);
    ASSERT_EQ(criticals.size(), 1);
    EXPECT_TRUE(criticals.at(0).contains(QStringLiteral("constraint failed")))
        << criticals.at(0).toStdString();

    // Back to the two users of the fixture. DANGLING is empty as well, since the row from the
    // trigger belonged to the same transaction.
    EXPECT_EQ(m_storage.scalarBehindTheBack(QStringLiteral("SELECT COUNT(*) FROM USER")), 2);
    EXPECT_EQ(m_storage.scalarBehindTheBack(QStringLiteral("SELECT COUNT(*) FROM DANGLING")), 0);
    // The cache held user 3 and room 3: only a cleared cache stops serving them.
    EXPECT_TRUE(facade->userDao()->findUserByUserId(3).isNull());
    EXPECT_TRUE(facade->roomDao()->findRoomByRoomId(3).isNull());
    EXPECT_EQ(facade->userDao()->selectAllUsers().users().size(), 2);
    EXPECT_EQ(facade->userDao()->findUserByUserId(1).userName(), QStringLiteral("user1"));

    // The failed COMMIT left no transaction behind: the next pass writes and commits.
    disarmFailingCommit(m_storage);
    facade->userDao()->insertOrReplaceUser(makeUser(4, QStringLiteral("user4")));
    CacheTestStorage::endPass();
    // The log was not cleared in between, so a count of 1 means that the second pass added no
    // critical line.
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1);
    // Two users from the fixture plus user 4; user 3 does not come back with the later pass.
    EXPECT_EQ(m_storage.scalarBehindTheBack(QStringLiteral("SELECT COUNT(*) FROM USER")), 3);
    EXPECT_EQ(facade->userDao()->findUserByUserId(4).userName(), QStringLiteral("user4"));
}

TEST_F(StorageCacheImplTest, AFailedForcedCommitRaisesToItsCallerAndClearsTheCache)
{
    StorageCache* facade = createFacade();
    armFailingCommit(m_storage);
    facade->userDao()->insertOrReplaceUser(makeUser(3, QStringLiteral("user3")));
    ASSERT_EQ(facade->userDao()->findUserByUserId(3).userId(), 3);

    // Saving the snapshot stores a local data item, which commits the pass at once.
    EXPECT_THROW(facade->saveCache(), DataLayerException);
    // User 3 was written earlier in the same pass, so the failed commit takes it away along with
    // the snapshot, from the cache as well as from the file.
    EXPECT_TRUE(facade->userDao()->findUserByUserId(3).isNull());
    EXPECT_EQ(m_storage.scalarBehindTheBack(QStringLiteral("SELECT COUNT(*) FROM USER")), 2);
    EXPECT_EQ(
        m_storage.scalarBehindTheBack(QStringLiteral("SELECT COUNT(*) FROM LOCAL_DATA_ITEM")), 0);
    disarmFailingCommit(m_storage);
}

// A caller that catches a refused write and carries on must not keep the pass's other writes,
// in the file or in memory: the whole pass is lost at its end, and the cache forgets it.
TEST_F(StorageCacheImplTest, AStatementThatFailsLosesItsPassInTheFileAndInTheCache)
{
    StorageCache* facade = createFacade();
    const auto storedUsers = [&] {
        return m_storage.scalarBehindTheBack(QStringLiteral("SELECT COUNT(*) FROM USER"));
    };
    // Each round takes three ids, 11 to 13 and then 14 to 16, so no round meets a row of the
    // fixture or of the other round.
    qint64 id = 10;
    // ABORT undoes the statement alone; ROLLBACK the library's whole transaction, as a full
    // disk does.
    for (const char* raise : { "ABORT", "ROLLBACK" }) {
        SCOPED_TRACE(raise);
        // Refuses only rooms: the writes of users before and after the refused one succeed by
        // themselves, which is what makes their loss worth checking.
        m_storage.execBehindTheBack(QStringLiteral("CREATE TRIGGER REFUSE BEFORE INSERT ON ROOM "
                                                   "BEGIN SELECT RAISE(%1, 'refused'); END")
                                        .arg(QLatin1String(raise)));
        // 2 in the first round and 3 in the second, because the third user of the first round is
        // kept.
        const qint64 usersBefore = storedUsers();
        const qint64 first = ++id;
        const qint64 second = ++id;
        test_support::LogCapture log;
        facade->userDao()->insertOrReplaceUser(
            makeUser(first, QStringLiteral("user%1").arg(first)));
        EXPECT_THROW(facade->roomDao()->insertOrReplaceRoom(makeRoom(first)), DataLayerException);
        // After a ROLLBACK, SQLite has no transaction open, and a statement run on its own would
        // be committed at once. This write must be lost with its pass all the same, which the
        // count below checks.
        facade->userDao()->insertOrReplaceUser(
            makeUser(second, QStringLiteral("user%1").arg(second)));
        // The write is visible to reads until the pass ends, although the pass can no longer be
        // committed.
        ASSERT_EQ(facade->userDao()->findUserByUserId(second).userId(), second);

        CacheTestStorage::endPass();
        // The log is new in each round, so this is one line for this pass.
        EXPECT_EQ(log.criticalCount(QStringLiteral("a statement failed")), 1)
            << log.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(storedUsers(), usersBefore);
        EXPECT_TRUE(facade->userDao()->findUserByUserId(first).isNull());
        EXPECT_TRUE(facade->userDao()->findUserByUserId(second).isNull());
        EXPECT_EQ(facade->userDao()->selectAllUsers().users().size(), usersBefore);

        m_storage.execBehindTheBack(QStringLiteral("DROP TRIGGER REFUSE"));
        const qint64 third = ++id;
        facade->userDao()->insertOrReplaceUser(
            makeUser(third, QStringLiteral("user%1").arg(third)));
        facade->roomDao()->insertOrReplaceRoom(makeRoom(third));
        CacheTestStorage::endPass();
        // Only the third user was added: the next pass commits normally and brings back nothing
        // from the lost one.
        EXPECT_EQ(storedUsers(), usersBefore + 1);
        EXPECT_EQ(facade->roomDao()->findRoomByRoomId(third).roomId(), third);
    }
}

} // namespace
