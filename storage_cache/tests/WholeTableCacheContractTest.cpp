// What every cache that holds a whole table in memory promises, run against each of them: it
// reads the table once, answers from memory until it is cleared, writes the storage before its
// copy, and neither a refused write nor a failed read leaves it holding something the table
// does not.

#include "foundation/misc/src/DataLayerException.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationBundle.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "storage/src/AttachmentDownloadTaskDao.h"
#include "storage/src/AttachmentUploadTaskDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage_cache/src/impl/AttachmentDownloadTaskCache.h"
#include "storage_cache/src/impl/AttachmentUploadTaskCache.h"
#include "storage_cache/src/impl/RoomCache.h"
#include "storage_cache/src/impl/UserCache.h"
#include "storage_cache/src/impl/UserToRoomRelationCache.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using storage_cache_test::CacheTestStorage;

// One of five adapters that give differently named caches and DAOs the same static functions, so
// the typed tests below can be written once. A key is a small number that each adapter turns into
// an item of its own kind; a new adapter has to offer the same names and signatures.
struct UserSide
{
    using Cache = storage_cache_impl::UserCache;
    // The name the tests pass to the storage to block writes to the table or to hide it.
    static constexpr const char* table = "USER";

    static std::unique_ptr<Cache> make(StorageImpl* storage)
    {
        return std::make_unique<Cache>(storage->userDao());
    }
    // Nothing to do: the tests store users without preparing other rows first.
    static void prepare(CacheTestStorage*) { }
    static User item(qint64 key)
    {
        return storage_cache_test::makeUser(key, QStringLiteral("user%1").arg(key));
    }
    // Writes through the DAO, so a cache that has already read the table does not learn of the
    // row.
    static void storeDirectly(StorageImpl* storage, qint64 key)
    {
        storage->userDao()->insertOrReplaceUser(item(key));
    }
    static void write(Cache* cache, qint64 key) { cache->insertOrReplaceUser(item(key)); }
    static void remove(Cache* cache, qint64 key) { cache->deleteUserByUserId(key); }
    static bool contains(Cache* cache, qint64 key)
    {
        return !cache->findUserByUserId(key).isNull();
    }
    // Asks for the whole table, so on an unloaded cache this call also triggers the read.
    static qsizetype count(Cache* cache) { return cache->selectAllUsers().users().size(); }
    // Counts the rows through the DAO, which shows whether a write reached the table whatever the
    // cache holds.
    static qsizetype storedCount(StorageImpl* storage)
    {
        return storage->userDao()->selectAllUsers().users().size();
    }
    // Equal to loadedText(0), so for this cache the text alone cannot tell an unloaded copy from a
    // loaded empty one.
    static QString unloadedText() { return QStringLiteral("UserCache[0]"); }
    static QString loadedText(int count) { return QStringLiteral("UserCache[%1]").arg(count); }
};

struct RoomSide
{
    using Cache = storage_cache_impl::RoomCache;
    static constexpr const char* table = "ROOM";

    static std::unique_ptr<Cache> make(StorageImpl* storage)
    {
        return std::make_unique<Cache>(storage->roomDao());
    }
    static void prepare(CacheTestStorage*) { }
    static void storeDirectly(StorageImpl* storage, qint64 key)
    {
        storage->roomDao()->insertOrReplaceRoom(storage_cache_test::makeRoom(key));
    }
    static void write(Cache* cache, qint64 key)
    {
        cache->insertOrReplaceRoom(storage_cache_test::makeRoom(key));
    }
    static void remove(Cache* cache, qint64 key) { cache->deleteRoomByRoomId(key); }
    static bool contains(Cache* cache, qint64 key)
    {
        return !cache->findRoomByRoomId(key).isNull();
    }
    static qsizetype count(Cache* cache) { return cache->selectAllRooms().rooms().size(); }
    static qsizetype storedCount(StorageImpl* storage)
    {
        return storage->roomDao()->selectAllRooms().rooms().size();
    }
    // Differs from loadedText(0), which reads "RoomCache[m_roomSetPtr->size()=0]", so here the
    // text does tell an unloaded cache from one that loaded an empty table.
    static QString unloadedText() { return QStringLiteral("RoomCache[]"); }
    static QString loadedText(int count)
    {
        return QStringLiteral("RoomCache[m_roomSetPtr->size()=%1]").arg(count);
    }
};

struct MembershipSide
{
    using Cache = storage_cache_impl::UserToRoomRelationCache;
    static constexpr const char* table = "USER_TO_ROOM_RELATION";

    static std::unique_ptr<Cache> make(StorageImpl* storage)
    {
        return std::make_unique<Cache>(storage->userToRoomRelationDao());
    }
    // Memberships refer to other rows, which have to be there before the first one is stored. The
    // tests use keys 1 to 3, well within the 9 asked for here.
    static void prepare(CacheTestStorage* storage) { storage->storeReferencedRows(9); }
    // Key n is user n in room n.
    static UserToRoomRelation item(qint64 key)
    {
        return UserToRoomRelation(key, key, UserToRoomRelationProperties());
    }
    static void storeDirectly(StorageImpl* storage, qint64 key)
    {
        storage->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(item(key));
    }
    static void write(Cache* cache, qint64 key)
    {
        cache->insertOrReplaceUserToRoomRelation(item(key));
    }
    // The key serves as both user id and room id, as in item(), so this removes exactly what
    // write() stored for the same key.
    static void remove(Cache* cache, qint64 key)
    {
        cache->deleteUserToRoomRelationByUserIdAndRoomId(key, key);
    }
    static bool contains(Cache* cache, qint64 key)
    {
        return !cache->findUserToRoomRelationByUserIdAndRoomId(key, key).isNull();
    }
    static qsizetype count(Cache* cache) { return cache->selectAllUserToRoomRelations().size(); }
    static qsizetype storedCount(StorageImpl* storage)
    {
        return storage->userToRoomRelationDao()->selectAllUserToRoomRelations().size();
    }
    static QString unloadedText() { return QStringLiteral("UserToRoomRelationCache[]"); }
    // The entry holds the bundle's own text whole, whatever that is.
    static QString loadedText(int count)
    {
        // Rebuilds the expected content from keys 1 to count, so the text matches only a cache
        // that holds exactly those. For count 2 these are the pairs (1, 1) and (2, 2). A test left
        // with key 2 alone has to check with count() and contains() instead.
        QList<UserToRoomRelation> relations;
        for (int key = 1; key <= count; ++key) {
            relations.append(item(key));
        }
        return QStringLiteral("UserToRoomRelationCache[m_bundlePtr->toString()=")
            + UserToRoomRelationBundle(UserToRoomRelationSet(relations)).toString()
            + QLatin1Char(']');
    }
};

struct UploadTaskSide
{
    using Cache = storage_cache_impl::AttachmentUploadTaskCache;
    static constexpr const char* table = "ATTACHMENT_UPLOAD_TASK";

    static std::unique_ptr<Cache> make(StorageImpl* storage)
    {
        return std::make_unique<Cache>(storage->attachmentUploadTaskDao());
    }
    // Has to run before the first task is stored, as a task names an attachment.
    static void prepare(CacheTestStorage* storage) { storage->storeReferencedRows(9); }
    // Key n is the task of attachment 200 + n.
    static AttachmentUploadTask item(qint64 key)
    {
        return AttachmentUploadTask(200 + key, QStringLiteral("/up/%1").arg(key),
            AttachmentUploadTaskState(AttachmentUploadTaskState::Active));
    }
    static void storeDirectly(StorageImpl* storage, qint64 key)
    {
        storage->attachmentUploadTaskDao()->insertOrReplaceAttachmentUploadTask(item(key));
    }
    static void write(Cache* cache, qint64 key)
    {
        cache->insertOrReplaceAttachmentUploadTask(item(key));
    }
    // Adds the same 200 as item() and contains(): key 2 is attachment 202 in all three. Changing
    // the offset in one place would make removals and lookups miss the stored task.
    static void remove(Cache* cache, qint64 key)
    {
        cache->deleteAttachmentUploadTaskByAttachmentId(200 + key);
    }
    static bool contains(Cache* cache, qint64 key)
    {
        return !cache->findAttachmentUploadTaskByAttachmentId(200 + key).isNull();
    }
    static qsizetype count(Cache* cache) { return cache->selectAllAttachmentUploadTasks().size(); }
    static qsizetype storedCount(StorageImpl* storage)
    {
        return storage->attachmentUploadTaskDao()->selectAllAttachmentUploadTasks().size();
    }
    // The same text as loadedText(0), so an unloaded cache and a loaded empty one look alike here.
    static QString unloadedText() { return QStringLiteral("AttachmentUploadTaskCache[0]"); }
    static QString loadedText(int count)
    {
        return QStringLiteral("AttachmentUploadTaskCache[%1]").arg(count);
    }
};

struct DownloadTaskSide
{
    using Cache = storage_cache_impl::AttachmentDownloadTaskCache;
    static constexpr const char* table = "ATTACHMENT_DOWNLOAD_TASK";

    static std::unique_ptr<Cache> make(StorageImpl* storage)
    {
        return std::make_unique<Cache>(storage->attachmentDownloadTaskDao());
    }
    static void prepare(CacheTestStorage* storage) { storage->storeReferencedRows(9); }
    // Key 3 gives attachment 203 with the path "/down/3". The offset has to agree with remove()
    // and contains().
    static AttachmentDownloadTask item(qint64 key)
    {
        return AttachmentDownloadTask(200 + key, QStringLiteral("/down/%1").arg(key),
            AttachmentDownloadTaskState(AttachmentDownloadTaskState::Active));
    }
    static void storeDirectly(StorageImpl* storage, qint64 key)
    {
        storage->attachmentDownloadTaskDao()->insertOrReplaceAttachmentDownloadTask(item(key));
    }
    static void write(Cache* cache, qint64 key)
    {
        cache->insertOrReplaceAttachmentDownloadTask(item(key));
    }
    static void remove(Cache* cache, qint64 key)
    {
        cache->deleteAttachmentDownloadTaskByAttachmentId(200 + key);
    }
    static bool contains(Cache* cache, qint64 key)
    {
        return !cache->findAttachmentDownloadTaskByAttachmentId(200 + key).isNull();
    }
    static qsizetype count(Cache* cache)
    {
        return cache->selectAllAttachmentDownloadTasks().size();
    }
    static qsizetype storedCount(StorageImpl* storage)
    {
        return storage->attachmentDownloadTaskDao()->selectAllAttachmentDownloadTasks().size();
    }
    static QString unloadedText() { return QStringLiteral("AttachmentDownloadTaskCache[0]"); }
    static QString loadedText(int count)
    {
        return QStringLiteral("AttachmentDownloadTaskCache[%1]").arg(count);
    }
};

// Gives each test its own storage and one cache over it that has not read the table yet. The tests
// rely on that unloaded start, so nothing here may query the cache.
template <typename Side> class WholeTableCacheContract : public ::testing::Test
{
protected:
    // The cache is made in the body rather than in an initializer, so that the rows its table
    // refers to are stored first.
    WholeTableCacheContract()
    {
        Side::prepare(&m_storage);
        m_cache = Side::make(m_storage.storage());
    }

    StorageImpl* storage() const { return m_storage.storage(); }
    typename Side::Cache* cache() const { return m_cache.get(); }
    QString table() const { return QString::fromLatin1(Side::table); }

    CacheTestStorage m_storage;
    // Declared after m_storage so that it is destroyed before the storage whose DAO it was given.
    std::unique_ptr<typename Side::Cache> m_cache;
};

using Sides
    = ::testing::Types<UserSide, RoomSide, MembershipSide, UploadTaskSide, DownloadTaskSide>;

// Handed to the typed suite so that test names carry a readable word in place of the type's index.
class SideNames
{
public:
    // GoogleTest calls this for each type with its index, which is not needed here. The last
    // branch takes whatever is left, so a type added to Sides needs a branch of its own or it
    // would share the name "DownloadTask".
    template <typename T> static std::string GetName(int)
    {
        if constexpr (std::is_same_v<T, UserSide>)
            return "User";
        else if constexpr (std::is_same_v<T, RoomSide>)
            return "Room";
        else if constexpr (std::is_same_v<T, MembershipSide>)
            return "Membership";
        else if constexpr (std::is_same_v<T, UploadTaskSide>)
            return "UploadTask";
        else
            return "DownloadTask";
    }
};

TYPED_TEST_SUITE(WholeTableCacheContract, Sides, SideNames);

TYPED_TEST(WholeTableCacheContract, ReadsTheTableOnceAndAnswersFromMemoryUntilCleared)
{
    // Stored before the cache is first asked, so the first read finds it. The text is compared
    // before and after contains(), which shows that making the cache and calling toString() do not
    // load, while a lookup does.
    TypeParam::storeDirectly(this->storage(), 1);
    EXPECT_EQ(this->cache()->toString(), TypeParam::unloadedText());
    EXPECT_TRUE(TypeParam::contains(this->cache(), 1));
    EXPECT_EQ(this->cache()->toString(), TypeParam::loadedText(1));

    // A row the cache did not write is not seen: the table is not read again.
    TypeParam::storeDirectly(this->storage(), 2);
    EXPECT_FALSE(TypeParam::contains(this->cache(), 2));
    EXPECT_EQ(TypeParam::count(this->cache()), 1);

    // After clearing, the next lookup reads the table again and finds both rows, including the one
    // that was missed before.
    this->cache()->clear();
    EXPECT_EQ(this->cache()->toString(), TypeParam::unloadedText());
    EXPECT_TRUE(TypeParam::contains(this->cache(), 2));
    EXPECT_EQ(TypeParam::count(this->cache()), 2);
    EXPECT_EQ(this->cache()->toString(), TypeParam::loadedText(2));
}

TYPED_TEST(WholeTableCacheContract, AFirstWriteStoresAndThenHoldsTheWholeTableWithTheChangeOnce)
{
    TypeParam::storeDirectly(this->storage(), 1);
    TypeParam::storeDirectly(this->storage(), 2);

    // The first call this cache gets is a write, with two rows in the table that it has not seen.
    // It must end with 2 + 1 = 3 items: holding only key 3 would lose the stored rows, and adding
    // it to a table read after the write must not count it twice.
    TypeParam::write(this->cache(), 3);
    EXPECT_EQ(TypeParam::storedCount(this->storage()), 3);
    EXPECT_EQ(TypeParam::count(this->cache()), 3);
    EXPECT_EQ(this->cache()->toString(), TypeParam::loadedText(3));

    // The same for a removal as the first call of a fresh cache.
    auto fresh = TypeParam::make(this->storage());
    // The table holds keys 1 to 3 by now, so removing key 1 leaves two, both stored and in the
    // fresh cache.
    TypeParam::remove(fresh.get(), 1);
    EXPECT_EQ(TypeParam::storedCount(this->storage()), 2);
    EXPECT_EQ(TypeParam::count(fresh.get()), 2);
    EXPECT_FALSE(TypeParam::contains(fresh.get(), 1));
}

TYPED_TEST(WholeTableCacheContract, WritesAndRemovalsReachTheTableAndTheCopyAlike)
{
    TypeParam::write(this->cache(), 1);
    TypeParam::write(this->cache(), 2);
    // The second write of key 2 replaces the first; after key 1 is removed, one item has to be
    // left on both sides.
    TypeParam::write(this->cache(), 2);
    TypeParam::remove(this->cache(), 1);
    EXPECT_EQ(TypeParam::count(this->cache()), 1);
    EXPECT_EQ(TypeParam::storedCount(this->storage()), 1);
    EXPECT_TRUE(TypeParam::contains(this->cache(), 2));
    EXPECT_FALSE(TypeParam::contains(this->cache(), 1));

    // What the cache holds is what a fresh read of the table gives.
    auto fresh = TypeParam::make(this->storage());
    // The fresh cache has no history of the writes, so its answers can come only from the table.
    EXPECT_TRUE(TypeParam::contains(fresh.get(), 2));
    EXPECT_FALSE(TypeParam::contains(fresh.get(), 1));
}

TYPED_TEST(WholeTableCacheContract, RemovingWhatTheCopyLacksStillReachesTheTable)
{
    TypeParam::storeDirectly(this->storage(), 1);
    // Loads the copy while the table has only key 1. Without this call the cache would read key 2
    // later and the case would not arise.
    ASSERT_EQ(TypeParam::count(this->cache()), 1);
    TypeParam::storeDirectly(this->storage(), 2);

    // The copy does not know key 2, but the removal must not stop there: the table goes from two
    // rows to one, and the copy keeps its single item.
    TypeParam::remove(this->cache(), 2);
    EXPECT_EQ(TypeParam::storedCount(this->storage()), 1);
    EXPECT_EQ(TypeParam::count(this->cache()), 1);
    EXPECT_TRUE(TypeParam::contains(this->cache(), 1));
}

TYPED_TEST(WholeTableCacheContract, ARefusedWriteLeavesTheCopyAsItWas)
{
    TypeParam::storeDirectly(this->storage(), 1);
    // Loads the copy before writes are blocked, so the refused calls below have something they
    // could spoil.
    ASSERT_TRUE(TypeParam::contains(this->cache(), 1));
    // Made but not asked anything, so it meets the refused write while still unloaded.
    auto unloaded = TypeParam::make(this->storage());
    this->m_storage.blockWrites(this->table());

    // The write and the removal would each change the copy if it were updated before the storage
    // accepted them. The checks that follow show key 1 still there and key 2 absent.
    EXPECT_THROW(TypeParam::write(this->cache(), 2), DataLayerException);
    EXPECT_THROW(TypeParam::remove(this->cache(), 1), DataLayerException);
    EXPECT_TRUE(TypeParam::contains(this->cache(), 1));
    EXPECT_FALSE(TypeParam::contains(this->cache(), 2));
    EXPECT_EQ(TypeParam::count(this->cache()), 1);

    // A cache that had not read the table yet stays without it.
    EXPECT_THROW(TypeParam::write(unloaded.get(), 2), DataLayerException);
    EXPECT_EQ(unloaded->toString(), TypeParam::unloadedText());

    // A refusal must not leave the cache unusable: the same write succeeds now and brings the
    // count from 1 to 2.
    this->m_storage.unblockWrites(this->table());
    TypeParam::write(this->cache(), 2);
    EXPECT_EQ(TypeParam::count(this->cache()), 2);
}

TYPED_TEST(WholeTableCacheContract, AFailedReadOfTheTableInstallsNothing)
{
    TypeParam::storeDirectly(this->storage(), 1);
    TypeParam::storeDirectly(this->storage(), 2);
    // Hidden after the rows are stored but before the first query, so it is the cache's loading
    // read that fails.
    this->m_storage.hideTable(this->table());

    // The failure has to reach the caller; returning 0 would pass off an unreadable table as an
    // empty one.
    EXPECT_THROW(TypeParam::count(this->cache()), DataLayerException);
    EXPECT_EQ(this->cache()->toString(), TypeParam::unloadedText());

    this->m_storage.restoreTable(this->table());
    // The cache tries the read again by itself, without clear(), and finds both rows. Had the
    // failed read left an empty copy behind, this would give 0.
    EXPECT_EQ(TypeParam::count(this->cache()), 2);
    EXPECT_EQ(this->cache()->toString(), TypeParam::loadedText(2));
}

TYPED_TEST(WholeTableCacheContract, AnEmptyTableIsLoadedAsEmpty)
{
    // Loads the empty table, which is a valid result and not a failure.
    EXPECT_EQ(TypeParam::count(this->cache()), 0);
    EXPECT_FALSE(TypeParam::contains(this->cache(), 1));
    // Proves the load only where the two texts differ, for rooms and memberships; the other three
    // caches print the same text before it.
    EXPECT_EQ(this->cache()->toString(), TypeParam::loadedText(0));
}

} // namespace
