/*
 * Runs the same three tests over two memos of summary checksums, one for text messages and one for
 * attachments, and compares their answers with those the storage computes without a cache. Each
 * row of the parameter table carries three functions that take the fixture, so a test body names
 * neither memo. The fixture stores its rows first and then only reads, so the page sizes asked and
 * their order alone decide what a memo keeps. The tests cover the bound on kept page sizes, the
 * order of forgetting, and sizes of one or less.
 */
#include "storage_cache/src/impl/attachment_cache/AttachmentCache.h"
#include "storage_cache/src/impl/attachment_cache/AttachmentSummaryChecksumCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageSummaryChecksumCache.h"

#include "storage_cache/tests/CacheOverStorage.h"
#include "test_support/src/TestNames.h"

#include <QList>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace storage_cache_test {
namespace {

using storage_cache_impl::AttachmentCache;
using storage_cache_impl::AttachmentSummaryChecksumCache;
using storage_cache_impl::TextMessageCache;
using storage_cache_impl::TextMessageSummaryChecksumCache;

constexpr qint64 kRoomId = 10;
// Page sizes up to this give checksums of their own; every larger one gives a single page.
constexpr qint64 kEntityCount = 25;
// Taken from the text-message memo but applied to both rows, so the attachment memo is held to the
// same bound.
constexpr qsizetype kBound = TextMessageSummaryChecksumCache::MaxPageSizesPerRoom;

class SummaryChecksumMemoTest;

/// One of the two memos: its answer, the storage's own uncached answer, and what it keeps.
struct Twin
{
    const char* name;
    QByteArray (*cached)(SummaryChecksumMemoTest*, qint64 pageSize);
    QByteArray (*uncached)(SummaryChecksumMemoTest*, int pageSize);
    QList<qint64> (*pageSizes)(SummaryChecksumMemoTest*);
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the raw bytes of its pointers.
void PrintTo(const Twin& value, std::ostream* os) { *os << value.name; }

/// A room of 25 text messages with an attachment each, stored before either memo is asked; the
/// memos are built over the real owners so that what they keep can be read.
class SummaryChecksumMemoTest : public testing::TestWithParam<Twin>, public CacheOverStorage
{
public:
    SummaryChecksumMemoTest()
        : m_textMessages(storage()->textMessageDao(), facade())
        , m_attachments(storage()->attachmentDao())
        , m_textMessageMemo(&m_textMessages)
        , m_attachmentMemo(&m_attachments)
    {
        for (qint64 id = 1; id <= kEntityCount; ++id) {
            storeDirectly(message(id, 2, kRoomId));
            storage()->attachmentDao()->insertAttachment(attachment(id, id, kRoomId));
        }
    }

    QByteArray cached(qint64 pageSize) { return GetParam().cached(this, pageSize); }
    QByteArray uncached(int pageSize) { return GetParam().uncached(this, pageSize); }
    QList<qint64> pageSizes() { return GetParam().pageSizes(this); }

    // The memos below are built with the addresses of these two owners, so the owners must stay
    // declared first: members are built in this order and destroyed in reverse.
    TextMessageCache m_textMessages;
    AttachmentCache m_attachments;
    TextMessageSummaryChecksumCache m_textMessageMemo;
    AttachmentSummaryChecksumCache m_attachmentMemo;
};

TEST_P(SummaryChecksumMemoTest, AThousandPageSizesKeepTheBoundAndEachAnswerIsTheStorages)
{
    for (qint64 pageSize = 2; pageSize < 1002; ++pageSize) {
        ASSERT_EQ(cached(pageSize), uncached(int(pageSize))) << pageSize;
        ASSERT_LE(pageSizes().size(), kBound) << pageSize;
    }
    // The list runs from the latest use back: after 1001 was asked last, it starts 1001, 1000, 999
    // and goes on until it has as many sizes as the bound.
    QList<qint64> mostRecent;
    for (qint64 pageSize = 1001; mostRecent.size() < kBound; --pageSize)
        mostRecent.append(pageSize);
    EXPECT_EQ(pageSizes(), mostRecent);

    // The forgotten ones are computed again, and as correctly.
    for (qint64 pageSize = 1001 - kBound; pageSize >= 2; --pageSize)
        ASSERT_EQ(cached(pageSize), uncached(int(pageSize))) << pageSize;
    EXPECT_EQ(pageSizes().size(), kBound);
}

TEST_P(SummaryChecksumMemoTest, PageSizesOfOneOrLessShareOneEntryWithTheStoragesAnswer)
{
    const QByteArray onePerPage = uncached(1);
    // If one and two per page gave the same checksum, the comparisons below could not tell a size
    // wrongly taken for another.
    ASSERT_NE(onePerPage, uncached(2));
    for (const int pageSize : { 1, 0, -1, -1000, std::numeric_limits<int>::min() }) {
        EXPECT_EQ(cached(pageSize), uncached(pageSize)) << pageSize;
        EXPECT_EQ(cached(pageSize), onePerPage) << pageSize;
    }
    // This value does not fit the int that the storage's function takes, so it is compared with
    // the answer for 1 instead.
    EXPECT_EQ(cached(std::numeric_limits<qint64>::min()), onePerPage);
    EXPECT_EQ(pageSizes(), QList<qint64> { 1 });

    // Asking 0 after 2 uses the entry of 1 again and brings it to the front, which gives 1, 2 and
    // no third entry.
    cached(2);
    cached(0);
    EXPECT_EQ(pageSizes(), (QList<qint64> { 1, 2 }));
}

// Sizes from 2 up fill the memo exactly to its bound. Asking 2 again moves it to the front and
// leaves 3 as the oldest, so the new size 500 pushes out 3. The expected order is 500, 2, then the
// rest downwards to 4.
TEST_P(SummaryChecksumMemoTest, ThePageSizeUsedLeastRecentlyIsTheOneForgotten)
{
    for (qint64 pageSize = 2; pageSize < 2 + kBound; ++pageSize)
        cached(pageSize);
    cached(2);
    cached(500);

    QList<qint64> expected { 500, 2 };
    for (qint64 pageSize = 1 + kBound; pageSize > 3; --pageSize)
        expected.append(pageSize);
    EXPECT_EQ(pageSizes(), expected);
    EXPECT_EQ(cached(3), uncached(3));
}

// These lambdas capture nothing, which lets them convert to the plain function pointers of the
// row; they stand after the fixture because they use its members.
const Twin kTwins[] = {
    { "text_messages",
        [](SummaryChecksumMemoTest* test, qint64 pageSize) {
            return test->m_textMessageMemo.textMessageSummaryChecksum(kRoomId, pageSize);
        },
        [](SummaryChecksumMemoTest* test, int pageSize) {
            return test->storage()->textMessageDao()->textMessageSummaryChecksum(kRoomId, pageSize);
        },
        [](SummaryChecksumMemoTest* test) { return test->m_textMessageMemo.pageSizes(kRoomId); } },
    { "attachments",
        [](SummaryChecksumMemoTest* test, qint64 pageSize) {
            return test->m_attachmentMemo.attachmentSummaryChecksum(kRoomId, pageSize);
        },
        [](SummaryChecksumMemoTest* test, int pageSize) {
            return test->storage()->attachmentDao()->attachmentSummaryChecksum(kRoomId, pageSize);
        },
        [](SummaryChecksumMemoTest* test) { return test->m_attachmentMemo.pageSizes(kRoomId); } },
};

INSTANTIATE_TEST_SUITE_P(
    Twins, SummaryChecksumMemoTest, testing::ValuesIn(kTwins), test_support::CaseName());

} // namespace
} // namespace storage_cache_test
