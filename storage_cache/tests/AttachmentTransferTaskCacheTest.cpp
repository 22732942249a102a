/*
 * Runs one set of tests over the upload and the download task caches, comparing their answers with
 * those of the database tables underneath. UploadSide and DownloadSide give the differently named
 * operations of the two caches common names, and the typed fixture builds the chosen cache over a
 * DAO of the test storage. Tests write and read through cache() and check against table(), the
 * same DAO without the cache, so a write that stopped in the cache would show as a difference.
 */
#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "storage/src/AttachmentDownloadTaskDao.h"
#include "storage/src/AttachmentUploadTaskDao.h"
#include "storage_cache/src/impl/AttachmentDownloadTaskCache.h"
#include "storage_cache/src/impl/AttachmentUploadTaskCache.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Passed to the typed tests as TypeParam. The helpers take a Dao pointer, so one call can go to
// the cache or straight to the table. An operation added here needs a namesake in DownloadSide.
struct UploadSide
{
    using Cache = storage_cache_impl::AttachmentUploadTaskCache;
    using Dao = AttachmentUploadTaskDao;
    using Task = AttachmentUploadTask;
    using State = AttachmentUploadTaskState;
    static constexpr const char* className = "AttachmentUploadTaskCache";

    static Dao* dao(StorageImpl* storage) { return storage->attachmentUploadTaskDao(); }
    static State active() { return State::Active; }
    static State paused() { return State::Paused; }
    static void store(Dao* dao, const Task& task)
    {
        dao->insertOrReplaceAttachmentUploadTask(task);
    }
    static void remove(Dao* dao, qint64 id) { dao->deleteAttachmentUploadTaskByAttachmentId(id); }
    static Task find(Dao* dao, qint64 id)
    {
        return dao->findAttachmentUploadTaskByAttachmentId(id);
    }
    static QList<Task> selectAll(Dao* dao) { return dao->selectAllAttachmentUploadTasks(); }
};

struct DownloadSide
{
    using Cache = storage_cache_impl::AttachmentDownloadTaskCache;
    using Dao = AttachmentDownloadTaskDao;
    using Task = AttachmentDownloadTask;
    using State = AttachmentDownloadTaskState;
    static constexpr const char* className = "AttachmentDownloadTaskCache";

    static Dao* dao(StorageImpl* storage) { return storage->attachmentDownloadTaskDao(); }
    static State active() { return State::Active; }
    // The tests need just a second state that differs from active(); on this side Completed plays
    // that part.
    static State paused() { return State::Completed; }
    static void store(Dao* dao, const Task& task)
    {
        dao->insertOrReplaceAttachmentDownloadTask(task);
    }
    static void remove(Dao* dao, qint64 id) { dao->deleteAttachmentDownloadTaskByAttachmentId(id); }
    static Task find(Dao* dao, qint64 id)
    {
        return dao->findAttachmentDownloadTaskByAttachmentId(id);
    }
    static QList<Task> selectAll(Dao* dao) { return dao->selectAllAttachmentDownloadTasks(); }
};

template <typename Side> class AttachmentTransferTaskCacheTest : public ::testing::Test
{
protected:
    using Task = typename Side::Task;

    AttachmentTransferTaskCacheTest()
        : m_cache(Side::dao(m_storage.storage()))
    {
        // Attachments 201 to 240.
        m_storage.storeReferencedRows(40);
    }

    typename Side::Dao* table() const { return Side::dao(m_storage.storage()); }
    typename Side::Dao* cache() { return &m_cache; }

    static QList<qint64> idsOf(const QList<Task>& tasks)
    {
        QList<qint64> ids;
        for (const Task& task : tasks) {
            ids.append(task.attachmentId());
        }
        return ids;
    }

    static bool same(const Task& a, const Task& b)
    {
        return a.isNull() == b.isNull() && a.attachmentId() == b.attachmentId()
            && a.filePathName() == b.filePathName() && a.state() == b.state();
    }

    QString text(int count) const
    {
        return QString::fromLatin1(Side::className) + QStringLiteral("[%1]").arg(count);
    }

    // Must stay declared before m_cache: members are built in declaration order, and m_cache is
    // given a DAO of this storage. Destruction runs the other way, so the storage outlives the
    // cache.
    storage_cache_test::CacheTestStorage m_storage;
    typename Side::Cache m_cache;
};

using Sides = ::testing::Types<UploadSide, DownloadSide>;

class SideNames
{
public:
    template <typename T> static std::string GetName(int)
    {
        return std::is_same_v<T, UploadSide> ? "Upload" : "Download";
    }
};

TYPED_TEST_SUITE(AttachmentTransferTaskCacheTest, Sides, SideNames);

TYPED_TEST(AttachmentTransferTaskCacheTest, ListsTheTasksInAscendingAttachmentIdWhateverTheTable)
{
    using Task = typename TypeParam::Task;
    // The ids go in out of order, since a cache that merely kept insertion order would otherwise
    // pass.
    for (qint64 id : { 230, 210, 220 }) {
        TypeParam::store(
            this->cache(), Task(id, QStringLiteral("/f/%1").arg(id), TypeParam::active()));
    }
    EXPECT_EQ(this->idsOf(TypeParam::selectAll(this->cache())), QList<qint64>({ 210, 220, 230 }));

    // Read from the table in whatever order it gives.
    this->m_cache.clear();
    EXPECT_EQ(this->idsOf(TypeParam::selectAll(this->cache())), QList<qint64>({ 210, 220, 230 }));
}

TYPED_TEST(AttachmentTransferTaskCacheTest, StoringATaskAgainLeavesOneWithTheNewState)
{
    using Task = typename TypeParam::Task;
    TypeParam::store(this->cache(), Task(201, QStringLiteral("/a"), TypeParam::active()));
    TypeParam::store(this->cache(), Task(201, QStringLiteral("/b"), TypeParam::paused()));

    const QList<Task> all = TypeParam::selectAll(this->cache());
    ASSERT_EQ(all.size(), 1);
    EXPECT_TRUE(this->same(all.at(0), Task(201, QStringLiteral("/b"), TypeParam::paused())));
    EXPECT_TRUE(
        this->same(TypeParam::find(this->cache(), 201), TypeParam::find(this->table(), 201)));
}

TYPED_TEST(AttachmentTransferTaskCacheTest, AnAttachmentWithoutATaskGivesTheNullTask)
{
    const typename TypeParam::Task found = TypeParam::find(this->cache(), 205);
    EXPECT_TRUE(found.isNull());
    EXPECT_TRUE(this->same(found, typename TypeParam::Task()));
}

TYPED_TEST(AttachmentTransferTaskCacheTest, PrintsTheNumberOfTasksOnlyOnceLoaded)
{
    using Task = typename TypeParam::Task;
    TypeParam::store(this->table(), Task(201, QStringLiteral("/a"), TypeParam::active()));
    TypeParam::store(this->table(), Task(202, QStringLiteral("/b"), TypeParam::active()));
    // Both rows went straight into the table, so the cache has loaded nothing and counts 0. Asking
    // for 201 alone then brings the count to 2, because the first read loads the whole table.
    // After clear() it is 0 again, though the rows remain stored.
    EXPECT_EQ(this->m_cache.toString(), this->text(0));
    TypeParam::find(this->cache(), 201);
    EXPECT_EQ(this->m_cache.toString(), this->text(2));
    this->m_cache.clear();
    EXPECT_EQ(this->m_cache.toString(), this->text(0));
}

TYPED_TEST(AttachmentTransferTaskCacheTest, AnswersAsTheTableDoesAfterARandomSequenceOfWrites)
{
    using Task = typename TypeParam::Task;
    // The fixed seed repeats the same sequence on each run of a build, so a reported step can be
    // reached again.
    std::mt19937 random(99);
    for (int step = 0; step < 200; ++step) {
        // Gives 201 to 240, the attachments made by the fixture; the two ranges must change
        // together. Over 200 steps an id comes up five times on average, so tasks get replaced as
        // well as added.
        const qint64 id = 201 + qint64(random() % 40);
        if (random() % 3 == 0) {
            TypeParam::remove(this->cache(), id);
        } else {
            TypeParam::store(this->cache(),
                Task(id, QStringLiteral("/f/%1").arg(qint64(random() % 3)),
                    random() % 2 == 0 ? TypeParam::active() : TypeParam::paused()));
        }
        QList<Task> stored = TypeParam::selectAll(this->table());
        // The table's own row order is not relied on, so its list is sorted. The cached list is
        // left as it came, which makes the loop below check the cache's order too.
        std::sort(stored.begin(), stored.end(),
            [](const Task& a, const Task& b) { return a.attachmentId() < b.attachmentId(); });
        const QList<Task> cached = TypeParam::selectAll(this->cache());
        // Has to come before the loop, which indexes both lists with one counter; a mismatch ends
        // the test here.
        ASSERT_EQ(cached.size(), stored.size()) << "step " << step;
        for (qsizetype i = 0; i < cached.size(); ++i) {
            ASSERT_TRUE(this->same(cached.at(i), stored.at(i))) << "step " << step;
        }
        ASSERT_TRUE(
            this->same(TypeParam::find(this->cache(), id), TypeParam::find(this->table(), id)));
    }
}

} // namespace
