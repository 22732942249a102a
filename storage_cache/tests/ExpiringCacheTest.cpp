/*
 * Checks a size-limited cache that evicts the least recently used entry, with recency tracked by
 * access ids from a counter. Inserting a key or reading its value makes it the most recent, while
 * contains() leaves the order alone, which lets the tests look at the cache without disturbing it.
 * The counter is static and belongs to the entity type, so it is shared between caches and carries
 * over between tests; for that reason the tests compare it with a value taken earlier. Small cases
 * fix one rule each, and a random run compares the cache with a simple list.
 */
#include "storage_cache/src/impl/ExpiringCache.h"

#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMessage.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

using storage_cache_impl::ExpiringCache;
using storage_cache_impl::ExpiringCacheEntry;

namespace {

// Only the id and the text vary, so two messages built from the same arguments are equal and can
// be compared whole.
TextMessage message(qint64 textMessageId, const QString& text = QStringLiteral("text"))
{
    return TextMessage(textMessageId, 1, 1, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
        text, TextMessageProperties(), 10, 20);
}

/// The keys that are cached, probed without touching the order.
QList<qint64> cachedKeys(const ExpiringCache<TextMessage>& cache, qint64 upTo)
{
    // Reading with value() here would renew each key it found and change which one is evicted
    // next.
    QList<qint64> keys;
    for (qint64 key = 0; key <= upTo; ++key) {
        if (cache.contains(key))
            keys.append(key);
    }
    return keys;
}

TEST(ExpiringCacheTest, EvictsTheLeastRecentlyUsedEntryAndARenewingReadCounts)
{
    ExpiringCache<TextMessage> cache(3);
    cache.insert(1, message(1));
    cache.insert(2, message(2));
    cache.insert(3, message(3));
    // The read renews key 1, which leaves 2 as the oldest, so inserting 4 pushes out 2 and not 1.
    EXPECT_EQ(cache.value(1).textMessageId(), 1);

    cache.insert(4, message(4));

    EXPECT_EQ(cachedKeys(cache, 10), (QList<qint64> { 1, 3, 4 }));
    EXPECT_EQ(cache.size(), 3);
}

TEST(ExpiringCacheTest, ContainsDoesNotRenew)
{
    ExpiringCache<TextMessage> cache(2);
    cache.insert(1, message(1));
    cache.insert(2, message(2));
    // Had this probe renewed key 1, the next insertion would evict 2 instead.
    EXPECT_TRUE(cache.contains(1));

    cache.insert(3, message(3));

    EXPECT_EQ(cachedKeys(cache, 10), (QList<qint64> { 2, 3 }));
}

TEST(ExpiringCacheTest, ReinsertingACachedKeyReplacesTheValueKeepsTheSizeAndRenews)
{
    ExpiringCache<TextMessage> cache(3);
    cache.insert(1, message(1, QStringLiteral("old")));
    cache.insert(2, message(2));
    cache.insert(3, message(3));

    // Replaces the value under key 1 with the cache at its limit. The size must not count the key
    // twice, or another entry would be evicted for nothing.
    cache.insert(1, message(1, QStringLiteral("new")));
    EXPECT_EQ(cache.size(), 3);
    EXPECT_EQ(cachedKeys(cache, 10), (QList<qint64> { 1, 2, 3 }));

    // Key 1 is now the most recent, so a new key pushes out 2.
    cache.insert(4, message(4));
    EXPECT_EQ(cachedKeys(cache, 10), (QList<qint64> { 1, 3, 4 }));
    EXPECT_EQ(cache.value(1).text(), QStringLiteral("new"));
}

TEST(ExpiringCacheTest, AnAbsentKeyGivesTheNullValueAndChangesNothing)
{
    ExpiringCache<TextMessage> cache(2);
    cache.insert(1, message(1));
    cache.insert(2, message(2));
    // Taken after the insertions, so that the miss and the removal of an absent key can be shown
    // to use up no access id.
    const qint64 counter = ExpiringCacheEntry<TextMessage>::nextAccessIdCounter;

    EXPECT_TRUE(cache.value(7).isNull());
    cache.remove(7);

    EXPECT_EQ(ExpiringCacheEntry<TextMessage>::nextAccessIdCounter, counter);
    EXPECT_EQ(cache.size(), 2);
    cache.insert(3, message(3));
    EXPECT_EQ(cachedKeys(cache, 10), (QList<qint64> { 2, 3 }));
}

TEST(ExpiringCacheTest, RemoveDropsTheEntryFromBothOrders)
{
    ExpiringCache<TextMessage> cache(2);
    cache.insert(1, message(1));
    cache.insert(2, message(2));
    cache.remove(1);
    EXPECT_FALSE(cache.contains(1));
    EXPECT_EQ(cache.size(), 1);

    // Had the removed entry stayed in the recency order, this insertion would evict by it.
    cache.insert(3, message(3));
    EXPECT_EQ(cachedKeys(cache, 10), (QList<qint64> { 2, 3 }));
    // A second eviction shows that the order is still right: 2 is now the oldest and goes.
    cache.insert(4, message(4));
    EXPECT_EQ(cachedKeys(cache, 10), (QList<qint64> { 3, 4 }));
}

TEST(ExpiringCacheTest, AtTheLimitNothingIsEvictedAndTheNextNewKeyEvictsExactlyOne)
{
    ExpiringCache<TextMessage> cache(3);
    for (qint64 key = 1; key <= 3; ++key)
        cache.insert(key, message(key));
    EXPECT_EQ(cache.size(), 3);
    // Being exactly at the limit is allowed; only a size above it leads to eviction.
    cache.ensureSizeLimit();
    EXPECT_EQ(cache.size(), 3);

    cache.insert(4, message(4));
    EXPECT_EQ(cache.size(), 3);
    EXPECT_EQ(cachedKeys(cache, 10), (QList<qint64> { 2, 3, 4 }));
}

TEST(ExpiringCacheTest, ValuesAreCopiesThatRenewingNeverChanges)
{
    ExpiringCache<TextMessage> cache(3);
    TextMessage original = message(1, QStringLiteral("kept"));
    cache.insert(1, original);
    original.setText(QStringLiteral("changed by the caller"));

    // Changing the copy that was read must not reach the cached entry, just as changing the
    // inserted original must not.
    TextMessage first = cache.value(1);
    first.setText(QStringLiteral("changed by a reader"));

    EXPECT_EQ(cache.value(1), message(1, QStringLiteral("kept")));
}

TEST(ExpiringCacheTest, ClearKeepsTheAccessCounterGoing)
{
    ExpiringCache<TextMessage> cache(3);
    cache.insert(1, message(1));
    cache.value(1);
    const qint64 before = ExpiringCacheEntry<TextMessage>::nextAccessIdCounter;

    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    EXPECT_FALSE(cache.contains(1));
    // Clearing does not reset the counter, which other caches of the same type go on using.
    EXPECT_EQ(ExpiringCacheEntry<TextMessage>::nextAccessIdCounter, before);

    cache.insert(2, message(2));
    EXPECT_EQ(ExpiringCacheEntry<TextMessage>::nextAccessIdCounter, before + 1);
}

TEST(ExpiringCacheTest, EachEntityTypeHasItsOwnCounterSharedByAllItsCaches)
{
    ExpiringCache<TextMessage> first(3);
    ExpiringCache<TextMessage> second(3);
    ExpiringCache<Attachment> attachments(3);
    const qint64 textMessages = ExpiringCacheEntry<TextMessage>::nextAccessIdCounter;
    const qint64 attachmentCounter = ExpiringCacheEntry<Attachment>::nextAccessIdCounter;

    first.insert(1, message(1));
    second.insert(1, message(1));
    second.value(1);

    // Two insertions and one renewing read, spread over two caches, advance the shared counter by
    // three.
    EXPECT_EQ(ExpiringCacheEntry<TextMessage>::nextAccessIdCounter, textMessages + 3);
    EXPECT_EQ(ExpiringCacheEntry<Attachment>::nextAccessIdCounter, attachmentCounter);
}

// With limit 0 the new entry is evicted at once. With limit -1 the size can never come down to the
// limit, so eviction has to stop when the cache is empty.
TEST(ExpiringCacheTest, ALimitOfZeroKeepsNothingAndANegativeLimitDoesNotHang)
{
    ExpiringCache<TextMessage> zero(0);
    zero.insert(1, message(1));
    EXPECT_EQ(zero.size(), 0);

    ExpiringCache<TextMessage> negative(-1);
    negative.insert(1, message(1));
    EXPECT_EQ(negative.size(), 0);
}

TEST(ExpiringCacheTest, AtTheTextMessageLimitTheFirstInsertedIdGoesFirst)
{
    const qint64 limit = 10240;
    ExpiringCache<TextMessage> cache(limit);
    // One value serves for all keys, since the cache goes by the key it is given and not by the id
    // inside the message.
    const TextMessage value = message(1);
    for (qint64 key = 1; key <= limit; ++key)
        cache.insert(key, value);
    EXPECT_EQ(cache.size(), limit);

    cache.insert(limit + 1, value);

    EXPECT_EQ(cache.size(), limit);
    EXPECT_FALSE(cache.contains(1));
    EXPECT_TRUE(cache.contains(2));
    EXPECT_TRUE(cache.contains(limit + 1));
}

/// Random operations against a plain list kept in recency order; every step the cache must hold
/// exactly the most recent keys of the reference.
TEST(ExpiringCacheTest, MatchesAReferenceModelUnderRandomOperations)
{
    const qint64 limit = 8;
    ExpiringCache<TextMessage> cache(limit);
    QList<qint64> recency; // least recent first
    // A small linear congruential generator with a fixed seed, so the sequence repeats. The
    // unsigned arithmetic wraps by definition, and the upper bits are used because the low ones
    // repeat after short periods.
    quint32 seed = 12345;
    const auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int step = 0; step < 5000; ++step) {
        // Twenty keys against a limit of eight give hits, misses and evictions in the same run.
        const qint64 key = next(20);
        switch (next(3)) {
        case 0:
            cache.insert(key, message(key));
            recency.removeOne(key);
            recency.append(key);
            while (recency.size() > limit)
                recency.removeFirst();
            break;
        case 1:
            // Has to come before the list is updated, though a read changes only the order. A miss
            // must leave the cache as it was, so the list gains nothing either.
            EXPECT_EQ(cache.value(key).isNull(), !recency.contains(key));
            if (recency.removeOne(key))
                recency.append(key);
            break;
        default:
            cache.remove(key);
            recency.removeOne(key);
            break;
        }
        // Sorted in a copy, because the probe reports keys in ascending order while recency has to
        // keep its own.
        QList<qint64> expected = recency;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(cachedKeys(cache, 20), expected) << "step " << step;
    }
}

} // namespace
