// The per-room caches and their snapshot stay within their bounds however many rooms are used,
// the least recently used going first, and a snapshot of the earlier unbounded form still loads.

#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "serialization/src/ArgList.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/impl/LruCache.h"
#include "storage_cache/src/impl/StorageCacheImpl.h"
#include "storage_cache/src/impl/StorageCacheUtil.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"
#include "storage_cache/tests/CacheOverStorage.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace storage_cache_test {
namespace {

using storage_cache_impl::LruCache;
using storage_cache_impl::StorageCacheImpl;
using storage_cache_impl::StorageCacheUtil;
using storage_cache_impl::TextMessageCache;

QList<int> keysOf(const LruCache<int, QString>& cache)
{
    QList<int> keys;
    cache.forEach([&keys](int key, const QString&) { keys.append(key); });
    return keys;
}

TEST(LruCacheTest, KeepsTheMostRecentlyUsedWithinEntriesAndBytes)
{
    LruCache<int, QString> cache(StorageCacheBound { 3, 100 });
    for (int key = 1; key <= 4; ++key)
        cache.insert(key, QString::number(key), 10);
    EXPECT_EQ(keysOf(cache), (QList<int> { 4, 3, 2 }));

    // A use makes an entry the most recent, a notice's look does not.
    ASSERT_TRUE(cache.find(2));
    ASSERT_TRUE(cache.peek(3));
    cache.insert(5, QStringLiteral("5"), 10);
    EXPECT_EQ(keysOf(cache), (QList<int> { 5, 2, 4 }));
    EXPECT_EQ(cache.bytes(), 30);

    // Growing in place pushes the others out; the grown one stays even alone above the bound.
    cache.setBytes(4, 81);
    EXPECT_EQ(keysOf(cache), (QList<int> { 5, 4 }));
    cache.setBytes(4, 500);
    EXPECT_EQ(keysOf(cache), (QList<int> { 4 }));
    EXPECT_EQ(cache.bytes(), 500);
    cache.insert(6, QStringLiteral("6"), 10);
    EXPECT_EQ(keysOf(cache), (QList<int> { 6 }));
    EXPECT_EQ(cache.bytes(), 10);
    EXPECT_FALSE(cache.remove(4));
    EXPECT_TRUE(cache.remove(6));
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.bytes(), 0);
}

TEST(LruCacheTest, ShrinksTheLeastRecentlyUsedBeforeAnyGoes)
{
    LruCache<int, QString> cache(StorageCacheBound { 10, 100 });
    cache.setShrinker([](int, QString* value) {
        value->truncate(1);
        return qint64(10);
    });
    for (int key = 1; key <= 3; ++key)
        cache.insert(key, QString(40, QLatin1Char('a' + key)), 40);
    // 120 bytes: the oldest shrinks to 10, and nothing goes.
    EXPECT_EQ(keysOf(cache), (QList<int> { 3, 2, 1 }));
    EXPECT_EQ(cache.bytes(), 90);
    EXPECT_EQ(*cache.peek(1), QStringLiteral("b"));
    EXPECT_EQ(cache.peek(2)->size(), 40);
    // Shrinking all but the newest is not enough for this one: the oldest go.
    cache.insert(4, QString(95, QLatin1Char('x')), 95);
    EXPECT_EQ(keysOf(cache), (QList<int> { 4 }));
}

TEST(LruCacheTest, APinnedEntryNeverGoesAndTheBoundsHoldAgainOnceItIsUnpinned)
{
    LruCache<int, QString> cache(StorageCacheBound { 2, 100 });
    QSet<int> pinned { 1 };
    cache.setPinned([&pinned](int key) { return pinned.contains(key); });
    cache.insert(1, QStringLiteral("a"), 60);
    cache.insert(2, QStringLiteral("b"), 10);
    // Past the entry bound the least recently used one that is not pinned goes.
    cache.insert(3, QStringLiteral("c"), 10);
    EXPECT_EQ(keysOf(cache), (QList<int> { 3, 1 }));
    // Past both bounds, with nothing left to go but the pinned and the newest: over it stays.
    cache.insert(4, QStringLiteral("d"), 50);
    EXPECT_EQ(keysOf(cache), (QList<int> { 4, 1 }));
    EXPECT_EQ(cache.bytes(), 110);
    pinned.clear();
    cache.setBytes(4, 50);
    EXPECT_EQ(keysOf(cache), (QList<int> { 4 }));
    EXPECT_EQ(cache.bytes(), 50);
}

StorageCacheBounds boundsOf(qint64 rooms)
{
    const StorageCacheBound bound { rooms, 32 * 1024 * 1024 };
    return StorageCacheBounds { bound, bound, bound, bound, bound };
}

constexpr qint64 kRooms = 100;
constexpr qint64 kBound = 10;

/// 100 rooms of four messages each (a comment and an issue among them) and an attachment on
/// every first message, under a facade whose per-room caches keep 10 rooms.
class RoomCacheBoundsTest : public CacheOverStorage, public testing::Test
{
protected:
    RoomCacheBoundsTest()
        : CacheOverStorage(boundsOf(kBound))
    {
        for (qint64 room = 1; room <= kRooms; ++room) {
            addMember(1, room);
            const qint64 first = room * 10;
            facade()->textMessageDao()->insertTextMessage(message(first, 1, room));
            facade()->textMessageDao()->insertTextMessage(message(first + 1, 1, room, first));
            facade()->textMessageDao()->insertTextMessage(
                message(first + 2, 1, room, 0, {}, TextMessageType::Issue));
            facade()->textMessageDao()->insertTextMessage(message(first + 3, 1, room));
            facade()->attachmentDao()->insertAttachment(attachment(first, first, room));
        }
    }

    /// Every per-room (and per-filter) cache of the facade's log form, by its label.
    QHash<QString, qint64> sizes() const
    {
        static const QRegularExpression pattern(QStringLiteral(
            "(m_(?:textMessageIdToLastModified|textMessageSummaryChecksum|userIdsByRoomId|"
            "discussionChart|issueChart|attachmentIdToLastModified|attachmentSummaryChecksum)"
            "Cache)\\.size\\(\\)=(\\d+)"));
        QHash<QString, qint64> result;
        auto matches = pattern.globalMatch(facade()->toString());
        while (matches.hasNext()) {
            const auto match = matches.next();
            result.insert(match.captured(1), match.captured(2).toLongLong());
        }
        return result;
    }

    void touch(qint64 room)
    {
        TextMessageDao* textMessages = facade()->textMessageDao();
        AttachmentDao* attachments = facade()->attachmentDao();
        EXPECT_EQ(textMessages->textMessageIdToLastModifiedMap(room),
            storage()->textMessageDao()->textMessageIdToLastModifiedMap(room));
        EXPECT_EQ(textMessages->textMessageSummaryChecksum(room, 2),
            storage()->textMessageDao()->textMessageSummaryChecksum(room, 2));
        EXPECT_EQ(textMessages->selectUserIdsWhoCreatedTextMessagesInRoom(room),
            storage()->textMessageDao()->selectUserIdsWhoCreatedTextMessagesInRoom(room));
        EXPECT_EQ(textMessages->discussionChartByRoomId(room).toByteArray(),
            storage()->textMessageDao()->discussionChartByRoomId(room).toByteArray());
        const IssueFilter filter({}, { room }, {}, {}, {}, {}, true);
        EXPECT_EQ(textMessages->issueChart(filter).issueRoomIds(),
            storage()->textMessageDao()->issueChart(filter).issueRoomIds());
        EXPECT_EQ(attachments->attachmentIdToLastModifiedMap(room),
            storage()->attachmentDao()->attachmentIdToLastModifiedMap(room));
        EXPECT_EQ(attachments->attachmentSummaryChecksum(room, 2),
            storage()->attachmentDao()->attachmentSummaryChecksum(room, 2));
    }

    TextMessageCache* textMessageCache() const
    {
        return static_cast<TextMessageCache*>(facade()->textMessageDao());
    }
};

TEST_F(RoomCacheBoundsTest, AHundredRoomsTouchedKeepTenInEveryCacheAndInTheSnapshot)
{
    for (qint64 room = 1; room <= kRooms; ++room) {
        touch(room);
        // A change in a cached room keeps it within the bound too.
        facade()->textMessageDao()->insertTextMessage(message(room * 10 + 4, 1, room));
        touch(room);
        for (auto [label, size] : sizes().asKeyValueRange())
            ASSERT_LE(size, kBound) << label.toStdString() << " after room " << room;
    }
    EXPECT_EQ(sizes().size(), 7);
    for (auto [label, size] : sizes().asKeyValueRange())
        EXPECT_EQ(size, kBound) << label.toStdString();

    restart(boundsOf(kBound));
    const QHash<QString, qint64> restored = sizes();
    EXPECT_EQ(restored.value(QStringLiteral("m_discussionChartCache")), kBound);
    EXPECT_EQ(restored.value(QStringLiteral("m_textMessageSummaryChecksumCache")), kBound);
    // The ten most recently used rooms came back, and answer as the storage does.
    for (qint64 room = 1; room <= kRooms; ++room) {
        EXPECT_EQ(textMessageCache()->textMessageSummaryChecksumCache().pageSizes(room).isEmpty(),
            room <= kRooms - kBound)
            << room;
    }
    for (qint64 room = kRooms - kBound + 1; room <= kRooms; ++room)
        touch(room);

    // A start with a smaller bound keeps the most recent of what the snapshot holds.
    restart(boundsOf(3));
    EXPECT_EQ(sizes().value(QStringLiteral("m_discussionChartCache")), 3);
    EXPECT_EQ(sizes().value(QStringLiteral("m_textMessageSummaryChecksumCache")), 3);
    touch(kRooms);
}

class ChecksumBytesBoundTest : public CacheOverStorage, public testing::Test
{
protected:
    ChecksumBytesBoundTest()
        : CacheOverStorage(StorageCacheBounds { {}, { kRooms, kMaxBytes }, {}, {}, {} })
    {
        for (qint64 room = 1; room <= kRooms; ++room) {
            addMember(1, room);
            for (qint64 id = room * 10; id < room * 10 + 4; ++id)
                facade()->textMessageDao()->insertTextMessage(message(id, 1, room));
        }
    }

    static constexpr qint64 kMaxBytes = 40 * 1024;
};

TEST_F(ChecksumBytesBoundTest, RoomsGiveUpTheirPagesBeforeTheirChecksums)
{
    auto& memo = static_cast<TextMessageCache*>(facade()->textMessageDao())
                     ->textMessageSummaryChecksumCache();
    for (qint64 room = 1; room <= kRooms; ++room) {
        ASSERT_EQ(facade()->textMessageDao()->textMessageSummaryChecksum(room, 1),
            storage()->textMessageDao()->textMessageSummaryChecksum(room, 1));
        ASSERT_LE(memo.bytes(), kMaxBytes) << room;
    }
    // Pages of a hundred rooms do not fit; their checksums do, and answer without a read.
    EXPECT_EQ(memo.size(), kRooms);
    for (qint64 room = 1; room <= kRooms; ++room) {
        EXPECT_EQ(memo.pageSizes(room), QList<qint64> { 1 }) << room;
        EXPECT_EQ(facade()->textMessageDao()->textMessageSummaryChecksum(room, 1),
            storage()->textMessageDao()->textMessageSummaryChecksum(room, 1));
    }
    // A room without its pages forgets its checksum at the first change and reads afresh.
    facade()->textMessageDao()->insertTextMessage(message(15, 1, 1));
    EXPECT_TRUE(memo.pageSizes(1).isEmpty());
    EXPECT_EQ(facade()->textMessageDao()->textMessageSummaryChecksum(1, 1),
        storage()->textMessageDao()->textMessageSummaryChecksum(1, 1));
}

TEST_F(RoomCacheBoundsTest, ASnapshotOfTheEarlierUnboundedFormLoadsWithinTheBound)
{
    // As the earlier form wrote it: every room that had ever been asked about, the charts in
    // ascending rooms, the checksums in the order of a hash.
    ArgList charts;
    QHash<qint64, QHash<qint64, QByteArray>> checksums;
    for (qint64 room = 1; room <= 30; ++room) {
        charts.appendInt64(room);
        charts.appendByteArray(
            storage()->textMessageDao()->discussionChartByRoomId(room).toByteArray());
        checksums[room].insert(2, storage()->textMessageDao()->textMessageSummaryChecksum(room, 2));
        checksums[room].insert(
            10, storage()->textMessageDao()->textMessageSummaryChecksum(room, 10));
    }
    ArgList payload;
    payload.appendByteArray(QByteArray());
    payload.appendByteArray(charts.data());
    payload.appendByteArray(StorageCacheUtil::toByteArray(checksums));
    ArgList outer;
    outer.appendInt16(1);
    outer.appendByteArray(payload.data());
    outer.appendByteArray(QCryptographicHash::hash(payload.data(), QCryptographicHash::Sha1));

    auto* impl = static_cast<StorageCacheImpl*>(facade());
    ASSERT_TRUE(impl->fromByteArray(outer.data()));
    EXPECT_EQ(sizes().value(QStringLiteral("m_discussionChartCache")), kBound);
    EXPECT_EQ(sizes().value(QStringLiteral("m_textMessageSummaryChecksumCache")), kBound);
    int restoredRooms = 0;
    for (qint64 room = 1; room <= 30; ++room) {
        if (!textMessageCache()->textMessageSummaryChecksumCache().pageSizes(room).isEmpty()) {
            ++restoredRooms;
            EXPECT_EQ(
                textMessageCache()->textMessageSummaryChecksumCache().pageSizes(room).size(), 2);
        }
    }
    EXPECT_EQ(restoredRooms, kBound);
    for (qint64 room = 1; room <= 30; ++room)
        touch(room);
}

} // namespace
} // namespace storage_cache_test
