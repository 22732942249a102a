#include "storage_cache/src/impl/attachment_cache/AttachmentCache.h"

#include "storage_cache/tests/CacheOverStorage.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestNames.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace storage_cache_test {
namespace {

using storage_cache_impl::AttachmentCache;

/// Attachment has no equality of its own; its log form shows every field.
QString textOf(const AttachmentSet& attachments)
{
    QStringList parts;
    for (const Attachment& attachment : attachments.attachments())
        parts.append(attachment.toString());
    return parts.join(QLatin1Char('|'));
}

/// An attachment cache of its own over a recording storage DAO.
class AttachmentCacheTest : public testing::Test, public CacheOverStorage
{
protected:
    AttachmentCacheTest()
        : m_dao(storage()->attachmentDao())
        , m_cache(&m_dao)
    { }

    AttachmentDao* storageDao() const { return storage()->attachmentDao(); }

    /// The text message of each id lives in room id / 100 * 10, so 101 and 102 share room 10.
    static qint64 roomOf(qint64 textMessageId) { return textMessageId / 100 * 10; }

    void ensureTextMessage(qint64 textMessageId)
    {
        if (m_textMessageIds.contains(textMessageId))
            return;
        m_textMessageIds.insert(textMessageId);
        storeDirectly(message(textMessageId, 2, roomOf(textMessageId)));
    }

    Attachment insert(qint64 attachmentId, qint64 textMessageId)
    {
        ensureTextMessage(textMessageId);
        const Attachment value = attachment(attachmentId, textMessageId, roomOf(textMessageId));
        m_cache.insertAttachment(value);
        return value;
    }

    QStringList callsOf(const std::function<void()>& action)
    {
        m_dao.clearCalls();
        action();
        return m_dao.calls();
    }

    void expectAgreesWithStorage(const QList<qint64>& roomIds, const QList<qint64>& textMessageIds,
        const FlatSet<qint64>& attachmentIds)
    {
        for (const qint64 id : attachmentIds)
            EXPECT_EQ(m_cache.findAttachmentByAttachmentId(id).toString(),
                storageDao()->findAttachmentByAttachmentId(id).toString())
                << "attachment " << id;
        EXPECT_EQ(textOf(m_cache.selectAttachmentsByAttachmentIds(attachmentIds)),
            textOf(storageDao()->selectAttachmentsByAttachmentIds(attachmentIds)));
        for (const qint64 textMessageId : textMessageIds)
            EXPECT_EQ(textOf(m_cache.selectAttachmentsByTextMessageId(textMessageId)),
                textOf(storageDao()->selectAttachmentsByTextMessageId(textMessageId)))
                << "text message " << textMessageId;
        for (const qint64 roomId : roomIds) {
            EXPECT_EQ(m_cache.attachmentIdToLastModifiedMap(roomId),
                storageDao()->attachmentIdToLastModifiedMap(roomId))
                << "room " << roomId;
            const EntityIdRange range(2, 4);
            EXPECT_EQ(m_cache.attachmentIdToLastModifiedMap(roomId, range),
                storageDao()->attachmentIdToLastModifiedMap(roomId, range))
                << "room " << roomId;
            for (const int pageSize : { 0, 1, 2, 10 })
                EXPECT_EQ(m_cache.attachmentSummaryChecksum(roomId, pageSize),
                    storageDao()->attachmentSummaryChecksum(roomId, pageSize))
                    << "room " << roomId << " page size " << pageSize;
        }
    }

    RecordingAttachmentDao m_dao;
    AttachmentCache m_cache;
    QSet<qint64> m_textMessageIds;
};

const QString kFind = QStringLiteral("findAttachmentByAttachmentId");

// Reads.

TEST_F(AttachmentCacheTest, AnAttachmentIsReadFromTheStorageOnceThenFromMemory)
{
    const Attachment stored = insert(1, 101);
    EXPECT_FALSE(m_cache.attachmentHash().contains(1));

    EXPECT_EQ(callsOf([&] {
        EXPECT_EQ(m_cache.findAttachmentByAttachmentId(1).toString(), stored.toString());
    }),
        QStringList { kFind });
    EXPECT_TRUE(callsOf([&] {
        EXPECT_EQ(m_cache.findAttachmentByAttachmentId(1).toString(), stored.toString());
    }).isEmpty());
}

TEST_F(AttachmentCacheTest, AnIdThatExistsNowhereAsksTheStorageEveryTime)
{
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(callsOf([&] { EXPECT_TRUE(m_cache.findAttachmentByAttachmentId(9).isNull()); }),
            QStringList { kFind });
}

TEST_F(AttachmentCacheTest, SelectByIdsLoadsOnlyTheUncachedIdsOneByOne)
{
    insert(1, 101);
    insert(2, 101);
    insert(3, 102);
    m_cache.findAttachmentByAttachmentId(2);

    AttachmentSet selected;
    const QStringList calls = callsOf([&] {
        selected = m_cache.selectAttachmentsByAttachmentIds({ 1, 2, 3, 88 });
    });

    EXPECT_EQ(calls, QStringList(3, kFind));
    EXPECT_EQ(selected.attachmentIds(), (FlatSet<qint64> { 1, 2, 3 }));
    EXPECT_TRUE(callsOf([&] { m_cache.selectAttachmentsByAttachmentIds({}); }).isEmpty());
}

TEST_F(AttachmentCacheTest, TheAttachmentsOfATextMessageAreQueriedOnce)
{
    insert(1, 101);
    insert(2, 101);
    insert(3, 102);

    EXPECT_EQ(callsOf([&] {
        EXPECT_EQ(m_cache.selectAttachmentsByTextMessageId(101).attachmentIds(),
            (FlatSet<qint64> { 1, 2 }));
    }),
        QStringList { QStringLiteral("selectAttachmentsByTextMessageId") });
    EXPECT_TRUE(m_cache.attachmentHash().contains(1));
    EXPECT_TRUE(m_cache.attachmentHash().contains(2));
    EXPECT_TRUE(callsOf([&] {
        EXPECT_EQ(textOf(m_cache.selectAttachmentsByTextMessageId(101)),
            textOf(storageDao()->selectAttachmentsByTextMessageId(101)));
    }).isEmpty());
}

TEST_F(AttachmentCacheTest, ATextMessageWithoutAttachmentsIsRecordedToo)
{
    ensureTextMessage(101);

    EXPECT_EQ(m_cache.selectAttachmentsByTextMessageId(101).size(), 0);

    EXPECT_TRUE(m_cache.attachmentHash().containsTextMessageId(101));
    EXPECT_TRUE(callsOf([&] {
        EXPECT_EQ(m_cache.selectAttachmentsByTextMessageId(101).size(), 0);
    }).isEmpty());
}

TEST_F(AttachmentCacheTest, OfALargerResultOnlyTheLastAttachmentsStayCached)
{
    const qint64 limit = storage_cache_impl::AttachmentHash::kSizeLimit;
    ensureTextMessage(101);
    for (qint64 id = 1; id <= limit + 1; ++id)
        storageDao()->insertAttachment(attachment(id, 101, roomOf(101)));

    EXPECT_EQ(m_cache.selectAttachmentsByTextMessageId(101).size(), limit + 1);

    EXPECT_EQ(m_cache.attachmentHash().size(), limit);
    EXPECT_FALSE(m_cache.attachmentHash().contains(1));
    EXPECT_TRUE(m_cache.attachmentHash().contains(2));
    EXPECT_TRUE(m_cache.attachmentHash().contains(limit + 1));
}

TEST_F(AttachmentCacheTest, AnEvictedAttachmentOfARecordedTextMessageIsLoadedAlone)
{
    const qint64 limit = storage_cache_impl::AttachmentHash::kSizeLimit;
    for (const qint64 textMessageId : { 101, 102, 103 })
        ensureTextMessage(textMessageId);
    storageDao()->insertAttachment(attachment(1, 101, roomOf(101)));
    storageDao()->insertAttachment(attachment(2, 101, roomOf(101)));
    for (qint64 id = 3; id <= limit; ++id)
        storageDao()->insertAttachment(attachment(id, 102, roomOf(102)));
    storageDao()->insertAttachment(attachment(limit + 1, 103, roomOf(103)));
    m_cache.selectAttachmentsByTextMessageId(101);
    m_cache.selectAttachmentsByTextMessageId(102);
    m_cache.findAttachmentByAttachmentId(2);
    // The cache is full; one more attachment pushes out the least recently used one, 1.
    m_cache.findAttachmentByAttachmentId(limit + 1);
    ASSERT_FALSE(m_cache.attachmentHash().contains(1));
    ASSERT_EQ(m_cache.attachmentHash().size(), limit);

    const QStringList calls = callsOf([&] {
        EXPECT_EQ(m_cache.selectAttachmentsByTextMessageId(101).attachmentIds(),
            (FlatSet<qint64> { 1, 2 }));
    });

    EXPECT_EQ(calls, QStringList { kFind });
}

// Writes.

TEST_F(AttachmentCacheTest, InsertIsPassedOnUncheckedAndForgetsItsTextMessagesAttachments)
{
    insert(1, 101);
    insert(3, 102);
    m_cache.selectAttachmentsByTextMessageId(101);
    m_cache.selectAttachmentsByTextMessageId(102);

    const QStringList calls
        = callsOf([&] { m_cache.insertAttachment(attachment(2, 101, roomOf(101))); });

    EXPECT_EQ(calls, QStringList { QStringLiteral("insertAttachment") });
    EXPECT_FALSE(m_cache.attachmentHash().containsTextMessageId(101));
    EXPECT_TRUE(m_cache.attachmentHash().containsTextMessageId(102));
    EXPECT_FALSE(m_cache.attachmentHash().contains(2));
    EXPECT_EQ(
        m_cache.selectAttachmentsByTextMessageId(101).attachmentIds(), (FlatSet<qint64> { 1, 2 }));
}

TEST_F(AttachmentCacheTest, InsertingAStoredIdRaisesAsTheStorageDoes)
{
    insert(1, 101);
    m_cache.findAttachmentByAttachmentId(1);

    EXPECT_THROW(m_cache.insertAttachment(attachment(1, 101, roomOf(101))), DataLayerException);
    EXPECT_TRUE(m_cache.attachmentHash().contains(1));
}

TEST_F(AttachmentCacheTest, UpdateReadsTheOldAttachmentFromTheStorage)
{
    insert(1, 101);
    m_cache.findAttachmentByAttachmentId(1);
    const Attachment edited = attachment(1, 101, roomOf(101), 7777);

    const QStringList calls = callsOf([&] { m_cache.updateAttachment(edited); });

    EXPECT_EQ(calls, (QStringList { kFind, QStringLiteral("updateAttachment") }));
    EXPECT_FALSE(m_cache.attachmentHash().contains(1));
    EXPECT_EQ(m_cache.findAttachmentByAttachmentId(1).lastModifiedUtcMillis(), 7777);
}

TEST_F(AttachmentCacheTest, UpdatingAnIdThatIsNotStoredIsLoggedWithTheId)
{
    ensureTextMessage(101);
    test_support::LogCapture log;

    const QStringList calls
        = callsOf([&] { m_cache.updateAttachment(attachment(7, 101, roomOf(101))); });

    EXPECT_EQ(calls, QStringList { kFind });
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("Attachment not found by attachmentId 7") });
    EXPECT_TRUE(storageDao()->findAttachmentByAttachmentId(7).isNull());
}

TEST_F(AttachmentCacheTest, MovingAnAttachmentForgetsBothTextMessagesAndBothRooms)
{
    insert(1, 101);
    insert(2, 101);
    ensureTextMessage(201);
    m_cache.selectAttachmentsByTextMessageId(101);
    m_cache.selectAttachmentsByTextMessageId(201);
    m_cache.attachmentSummaryChecksum(10, 10);
    m_cache.attachmentSummaryChecksum(20, 10);

    m_cache.updateAttachment(attachment(2, 201, roomOf(201), 8888));

    EXPECT_FALSE(m_cache.attachmentHash().containsTextMessageId(101));
    EXPECT_FALSE(m_cache.attachmentHash().containsTextMessageId(201));
    expectAgreesWithStorage({ 10, 20 }, { 101, 201 }, { 1, 2 });
}

TEST_F(AttachmentCacheTest, DeleteTakesTheCachedAttachmentForItsNotices)
{
    insert(1, 101);
    insert(2, 101);
    m_cache.selectAttachmentsByTextMessageId(101);
    m_cache.attachmentIdToLastModifiedMap(10);

    const QStringList calls = callsOf([&] { m_cache.deleteAttachmentByAttachmentId(1); });

    EXPECT_EQ(calls, QStringList { QStringLiteral("deleteAttachmentByAttachmentId") });
    EXPECT_FALSE(m_cache.attachmentHash().contains(1));
    EXPECT_FALSE(m_cache.attachmentHash().containsTextMessageId(101));
    EXPECT_EQ(m_cache.attachmentIdToLastModifiedMap(10).keys(), QList<qint64> { 2 });
}

TEST_F(AttachmentCacheTest, DeletingAnIdThatIsNotStoredIsSilentAndDoesNotCallTheStorage)
{
    test_support::LogCapture log;

    EXPECT_EQ(callsOf([&] { m_cache.deleteAttachmentByAttachmentId(5); }), QStringList { kFind });
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AttachmentCacheTest, AFailingWriteLeavesTheMembersAsTheyWere)
{
    insert(1, 101);
    m_cache.selectAttachmentsByTextMessageId(101);
    const EntityIdToLastModifiedMap map = m_cache.attachmentIdToLastModifiedMap(10);
    const QByteArray checksum = m_cache.attachmentSummaryChecksum(10, 10);

    m_dao.failOn(QStringLiteral("insertAttachment"));
    EXPECT_THROW(m_cache.insertAttachment(attachment(2, 101, roomOf(101))), DataLayerException);
    m_dao.failOn(QStringLiteral("updateAttachment"));
    EXPECT_THROW(m_cache.updateAttachment(attachment(1, 101, roomOf(101), 5)), DataLayerException);
    m_dao.failOn(QStringLiteral("deleteAttachmentByAttachmentId"));
    EXPECT_THROW(m_cache.deleteAttachmentByAttachmentId(1), DataLayerException);
    m_dao.failOn(QString());

    EXPECT_TRUE(m_cache.attachmentHash().containsTextMessageId(101));
    EXPECT_TRUE(callsOf([&] {
        EXPECT_EQ(m_cache.attachmentIdToLastModifiedMap(10), map);
        EXPECT_EQ(m_cache.attachmentSummaryChecksum(10, 10), checksum);
        m_cache.selectAttachmentsByTextMessageId(101);
    }).isEmpty());
}

TEST_F(AttachmentCacheTest, EverySingleWriteReachesEveryMember)
{
    insert(1, 101);
    insert(2, 102);
    insert(3, 201);
    const QList<qint64> rooms { 10, 20 };
    const QList<qint64> textMessages { 101, 102, 201 };
    const FlatSet<qint64> ids { 1, 2, 3, 4, 5 };
    expectAgreesWithStorage(rooms, textMessages, ids);

    insert(4, 101);
    expectAgreesWithStorage(rooms, textMessages, ids);
    m_cache.updateAttachment(attachment(2, 102, roomOf(102), 5555));
    expectAgreesWithStorage(rooms, textMessages, ids);
    m_cache.updateAttachment(attachment(1, 201, roomOf(201), 6666));
    expectAgreesWithStorage(rooms, textMessages, ids);
    m_cache.deleteAttachmentByAttachmentId(3);
    expectAgreesWithStorage(rooms, textMessages, ids);
    insert(5, 201);
    expectAgreesWithStorage(rooms, textMessages, ids);
}

// Bulk deletions.

struct BulkDeletion
{
    const char* name;
    const char* storageOperation;
    std::function<void(AttachmentDao*)> run;
};

void PrintTo(const BulkDeletion& value, std::ostream* os) { *os << value.name; }

class AttachmentCacheBulkDeletionTest : public AttachmentCacheTest,
                                        public testing::WithParamInterface<BulkDeletion>
{
protected:
    void loadEverything()
    {
        insert(1, 101);
        insert(2, 201);
        expectAgreesWithStorage({ 10, 20 }, { 101, 201 }, { 1, 2 });
    }
};

const QString kEmptyAttachmentCache = QStringLiteral(
    "AttachmentCache[m_attachmentHash=AttachmentHash[m_hash.size()=0, "
    "m_textMessageIdToAttachmentIdsMap.size()=0], m_attachmentIdToLastModifiedCache.size()=0, "
    "m_attachmentSummaryChecksumCache.size()=0]");

TEST_P(AttachmentCacheBulkDeletionTest, EmptiesEveryMemberForEveryRoom)
{
    loadEverything();

    EXPECT_EQ(callsOf([&] { GetParam().run(&m_cache); }),
        QStringList { QString::fromLatin1(GetParam().storageOperation) });

    EXPECT_EQ(m_cache.toString(), kEmptyAttachmentCache);
    expectAgreesWithStorage({ 10, 20 }, { 101, 201 }, { 1, 2 });
}

TEST_P(AttachmentCacheBulkDeletionTest, AFailingStorageLeavesTheMembersEmpty)
{
    loadEverything();
    m_dao.failOn(QString::fromLatin1(GetParam().storageOperation));

    EXPECT_THROW(GetParam().run(&m_cache), DataLayerException);

    EXPECT_EQ(m_cache.toString(), kEmptyAttachmentCache);
}

const BulkDeletion kBulkDeletions[] = {
    { "by_room", "deleteAttachmentsByRoomId",
        [](AttachmentDao* dao) { dao->deleteAttachmentsByRoomId(10); } },
    { "by_text_message", "deleteAttachmentsByTextMessageId",
        [](AttachmentDao* dao) { dao->deleteAttachmentsByTextMessageId(201); } },
    { "by_user", "deleteAttachmentsByUserId",
        [](AttachmentDao* dao) { dao->deleteAttachmentsByUserId(2); } },
};

INSTANTIATE_TEST_SUITE_P(All, AttachmentCacheBulkDeletionTest, testing::ValuesIn(kBulkDeletions),
    test_support::CaseName());

// The id-to-last-modified index and the summary checksums.

TEST_F(AttachmentCacheTest, TheIndexLoadsARoomOnceAndFollowsTheWrites)
{
    insert(1, 101);
    EXPECT_EQ(m_cache.attachmentIdToLastModifiedMap(10, EntityIdRange(5, 9)).size(), 0);
    insert(2, 102);

    EXPECT_EQ(m_cache.attachmentIdToLastModifiedMap(10).keys(), (QList<qint64> { 1, 2 }));
    EXPECT_EQ(m_dao.count(QStringLiteral("attachmentIdToLastModifiedMap")), 1);
    EXPECT_EQ(m_dao.count(QStringLiteral("attachmentIdToLastModifiedMap(range)")), 0);
}

TEST_F(AttachmentCacheTest, ChecksumsAreMemoisedPerRoomAndPageSizeAndEqualTheStorages)
{
    for (qint64 id = 1; id <= 5; ++id)
        insert(id, 101);
    insert(6, 201);

    for (const int pageSize : { 0, 1, 2, 3, 10 })
        EXPECT_EQ(m_cache.attachmentSummaryChecksum(10, pageSize),
            storageDao()->attachmentSummaryChecksum(10, pageSize))
            << pageSize;
    const QByteArray room20 = m_cache.attachmentSummaryChecksum(20, 10);

    EXPECT_TRUE(callsOf([&] {
        m_cache.attachmentSummaryChecksum(10, 2);
        m_cache.attachmentSummaryChecksum(20, 10);
    }).isEmpty());
    EXPECT_EQ(m_dao.count(QStringLiteral("attachmentSummaryChecksum")), 0);

    // A change in room 10 leaves room 20 to the memo: a row written behind its back stays unseen.
    insert(7, 101);
    ensureTextMessage(202);
    storageDao()->insertAttachment(attachment(8, 202, roomOf(202)));
    EXPECT_EQ(
        m_cache.attachmentSummaryChecksum(10, 2), storageDao()->attachmentSummaryChecksum(10, 2));
    EXPECT_EQ(m_cache.attachmentSummaryChecksum(20, 10), room20);
}

// Pass-through operations and the log form.

TEST_F(AttachmentCacheTest, TheOtherOperationsGoToTheStorageEveryTime)
{
    insert(1, 101);
    insert(2, 201);

    for (int round = 0; round < 2; ++round) {
        m_dao.clearCalls();
        EXPECT_EQ(m_cache.attachmentIdsByUserId(2), storageDao()->attachmentIdsByUserId(2));
        EXPECT_EQ(m_cache.attachmentCount(), 2);
        EXPECT_EQ(m_dao.calls(),
            (QStringList {
                QStringLiteral("attachmentIdsByUserId"), QStringLiteral("attachmentCount") }));
    }
    const qint64 next = m_cache.nextAttachmentId();
    EXPECT_EQ(storageDao()->nextAttachmentId(), next + 1);
}

TEST_F(AttachmentCacheTest, TheLogFormNestsTheAttachmentHash)
{
    insert(1, 101);
    insert(2, 201);
    m_cache.selectAttachmentsByTextMessageId(101);
    m_cache.findAttachmentByAttachmentId(2);
    m_cache.attachmentSummaryChecksum(20, 3);

    EXPECT_EQ(m_cache.toString(),
        QStringLiteral("AttachmentCache[m_attachmentHash=AttachmentHash[m_hash.size()=2, "
                       "m_textMessageIdToAttachmentIdsMap.size()=1], "
                       "m_attachmentIdToLastModifiedCache.size()=0, "
                       "m_attachmentSummaryChecksumCache.size()=1]"));

    m_cache.clear();
    EXPECT_EQ(m_cache.toString(), kEmptyAttachmentCache);
}

// Across a restart of the whole caching layer.

TEST(AttachmentCacheRestartTest, AttachmentChecksumsAreRecomputedWhileTextMessageOnesAreRestored)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("restart.db"));
    QByteArray attachmentChecksum;
    QByteArray textMessageChecksum;
    {
        std::unique_ptr<StorageCache> facade(
            StorageCache::createImpl(new StorageImpl(path, nullptr), nullptr));
        ASSERT_NE(dynamic_cast<AttachmentCache*>(facade->attachmentDao()), nullptr);
        facade->userDao()->insertOrReplaceUser(User(2, QStringLiteral("user2"), QString(),
            UserStatus::Active, false, UserProperties(), 1, 1));
        facade->roomDao()->insertOrReplaceRoom(
            Room(10, RoomType::Public, QStringLiteral("room10"), RoomProperties(), 1, 1));
        facade->textMessageDao()->insertTextMessage(CacheOverStorage::message(101, 2, 10));
        facade->attachmentDao()->insertAttachment(CacheOverStorage::attachment(1, 101, 10));
        attachmentChecksum = facade->attachmentDao()->attachmentSummaryChecksum(10, 10);
        textMessageChecksum = facade->textMessageDao()->textMessageSummaryChecksum(10, 10);
    }

    auto* storage = new StorageImpl(path, nullptr);
    std::unique_ptr<StorageCache> facade(StorageCache::createImpl(storage, nullptr));
    // Rows written behind the caches' back after the start, which consumed the snapshot.
    storage->textMessageDao()->insertTextMessage(CacheOverStorage::message(102, 2, 10));
    storage->attachmentDao()->insertAttachment(CacheOverStorage::attachment(2, 102, 10));

    EXPECT_EQ(facade->textMessageDao()->textMessageSummaryChecksum(10, 10), textMessageChecksum);
    const QByteArray recomputed = facade->attachmentDao()->attachmentSummaryChecksum(10, 10);
    EXPECT_NE(recomputed, attachmentChecksum);
    EXPECT_EQ(recomputed, storage->attachmentDao()->attachmentSummaryChecksum(10, 10));
}

} // namespace
} // namespace storage_cache_test
