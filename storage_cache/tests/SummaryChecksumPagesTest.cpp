// The summary checksums and page lists kept page by page: after every kind of change, and
// whether the change comes while a room is read or after, the cache answers byte for byte what
// the storage's own whole-room computation answers.

#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageSummaryChecksumCache.h"
#include "storage_cache/tests/CacheOverStorage.h"
#include "test_support/src/WaitUntil.h"

#include <QHash>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace storage_cache_test {
namespace {

using storage_cache_impl::TextMessageCache;
using storage_cache_impl::TextMessageSummaryChecksumCache;

constexpr qint64 kRoomId = 10;
constexpr qint64 kOtherRoomId = 20;
// 1 and 0 share one entry; 64 and 100 cut the room into one or two pages.
const QList<int> kPageSizes = { 0, 1, 2, 3, 7, 10, 64, 100 };

// Given as the failure callback where a request must succeed, so a failed read shows up as a test
// failure of its own and not just as a missing answer.
void unexpectedFailure() { ADD_FAILURE() << "a request failed"; }

/// A room of 70 messages by three authors: top-level messages with comments under some of them,
/// issues and meetings among them, read times and reactions on some, and a second room beside.
class SummaryChecksumPages : public CacheOverStorage
{
public:
    SummaryChecksumPages()
    {
        for (const qint64 userId : { 1, 2, 3 })
            addMember(userId, kRoomId);
        addMember(1, kOtherRoomId);
        for (qint64 id = 1; id <= 70; ++id) {
            // Every fifth message is a comment on one of the three before it: 5 hangs from 2, 10
            // from 8 and 15 from 14. The parent is never itself a multiple of 5, so it is a
            // top-level message that has already been inserted.
            const qint64 parent = id % 5 == 0 ? id - 1 - (id % 3) : 0;
            // The test for 11 comes first; up to 70 no id is a multiple of both 11 and 13, so the
            // order hides no meeting.
            const TextMessageType type = id % 11 == 0 ? TextMessageType::Issue
                : id % 13 == 0                        ? TextMessageType::Meeting
                                                      : TextMessageType::Regular;
            TextMessage textMessage = message(id, 1 + id % 3, kRoomId, parent,
                id % 4 == 0 ? QList<qint64> { 2, 3 } : QList<qint64> {}, type);
            if (id % 6 == 0)
                textMessage.properties().textMessageUserReactions().toggleUserReaction(
                    2, QStringLiteral("+1"));
            cache()->insertTextMessage(textMessage);
        }
        for (qint64 id = 71; id <= 75; ++id)
            cache()->insertTextMessage(message(id, 1, kOtherRoomId));
        // Ids 1 to 75 are taken by the two rooms, so messages the changes add start here.
        m_nextId = 76;
    }

    TextMessageDao* cache() const { return facade()->textMessageDao(); }
    TextMessageSummaryChecksumCache& memo() const
    {
        // The cast relies on the facade's text-message DAO being the cache itself. It reaches the
        // memo that answers the requests under test, so step sizes and clearing set here take
        // effect on them.
        return static_cast<TextMessageCache*>(facade()->textMessageDao())
            ->textMessageSummaryChecksumCache();
    }
    /// The whole-room computation the storage itself makes.
    QByteArray old(qint64 roomId, int pageSize) const
    {
        // Goes to the storage and not through the facade, so the expected value never comes from
        // the memo it is compared with.
        return storage()->textMessageDao()->textMessageSummaryChecksum(roomId, pageSize);
    }
    /// The page list and entry count as the storage cuts the room's whole map.
    std::pair<EntityPageList, qint64> oldPages(qint64 roomId, int pageSize) const
    {
        const EntityIdToLastModifiedMap map
            = storage()->textMessageDao()->textMessageIdToLastModifiedMap(roomId);
        return { map.paginate(pageSize), map.size() };
    }
    TextMessage stored(qint64 id) const { return cache()->findTextMessageByTextMessageId(id); }
    void update(TextMessage textMessage)
    {
        // Each update takes a fresh, later time. Even a change that leaves the content as it was,
        // such as repeating one, therefore still alters the message's last-modified time.
        textMessage.setLastModifiedUtcMillis(m_nextTime++);
        cache()->updateTextMessage(textMessage);
    }

    /// The asynchronous form's answer, its steps taken by hand.
    QHash<qint64, QByteArray> stepped(const QList<qint64>& roomIds, int pageSize,
        const std::function<void(int turn)>& betweenTurns = {})
    {
        // The context lives as long as this call. A request that is still unanswered when the
        // turns run out loses its context on return, and its callback, which writes to a local, is
        // then not called.
        QObject context;
        std::optional<QHash<qint64, QByteArray>> answer;
        cache()->textMessageSummaryChecksums(
            roomIds, pageSize, &context,
            [&answer](const QHash<qint64, QByteArray>& checksums) { answer = checksums; },
            unexpectedFailure);
        for (int turn = 0; !answer && turn < 10'000; ++turn) {
            // The change hook runs after a step and only while the answer is outstanding, so turn
            // 0 means after the first read, and a change can't slip in between the answer and the
            // comparison with the storage.
            memo().takeSteps();
            if (betweenTurns && !answer)
                betweenTurns(turn);
        }
        // With no answer this gives an empty hash, whose missing checksum then fails the caller's
        // comparison.
        return answer.value_or(QHash<qint64, QByteArray> {});
    }

    /// The page list's answer, its steps taken by hand.
    std::pair<EntityPageList, qint64> steppedPages(
        qint64 roomId, int pageSize, const std::function<void(int turn)>& betweenTurns = {})
    {
        QObject context;
        std::optional<std::pair<EntityPageList, qint64>> answer;
        cache()->textMessagePages(
            roomId, pageSize, &context,
            [&answer](const EntityPageList& pages, qint64 count) {
                answer = { pages, count };
            },
            unexpectedFailure);
        for (int turn = 0; !answer && turn < 10'000; ++turn) {
            memo().takeSteps();
            if (betweenTurns && !answer)
                betweenTurns(turn);
        }
        // The count of -1 marks a missing answer. An empty room rightly answers with no pages and
        // a count of 0, so an empty list alone could not tell the two apart.
        return answer.value_or(std::pair<EntityPageList, qint64> { {}, -1 });
    }

    qint64 m_nextId = 0;
    qint64 m_nextTime = 5'000'000;
};

class SummaryChecksumPagesTest : public SummaryChecksumPages, public testing::Test
{
};

// Declared ahead because a change takes a pointer to the fixture, while the fixture is itself
// parameterized by the change.
class SummaryChecksumChangeTest;

/// One change of the room, as the engine writes it through the cache.
struct Change
{
    const char* name;
    std::function<void(SummaryChecksumChangeTest*)> apply;
};

void PrintTo(const Change& value, std::ostream* os) { *os << value.name; }

class SummaryChecksumChangeTest : public SummaryChecksumPages, public testing::TestWithParam<Change>
{
public:
    void newMessage() { cache()->insertTextMessage(message(m_nextId++, 2, kRoomId)); }
    void newComment(qint64 parent)
    {
        cache()->insertTextMessage(message(m_nextId++, 3, kRoomId, parent));
    }
    void reaction(qint64 id)
    {
        // Toggling adds the reaction on one application and takes it away on the next, so repeated
        // use covers both directions.
        TextMessage textMessage = stored(id);
        textMessage.properties().textMessageUserReactions().toggleUserReaction(
            3, QStringLiteral("ok"));
        update(textMessage);
    }
    void readTime(qint64 id)
    {
        TextMessage textMessage = stored(id);
        // The read time equals the last-modified time that update() gives the message next,
        // because the counter moves on only there.
        textMessage.properties().textMessageReadTimestamps().insert(1, m_nextTime);
        update(textMessage);
    }
    void toIssue(qint64 id)
    {
        TextMessage textMessage = stored(id);
        textMessage.setTextMessageType(TextMessageType::Issue);
        update(textMessage);
    }
    void remove(qint64 id) { cache()->deleteTextMessageByTextMessageId(id); }
    /// Another parent is another message to the cache: it goes and comes back with its id.
    void moveComment(qint64 id, qint64 newParent)
    {
        // The message is copied before it is removed, since it can't be looked up afterwards. All
        // but the parent and the last-modified time is carried over, the creation time included.
        const TextMessage old = stored(id);
        remove(id);
        TextMessage moved(old.textMessageId(), old.userId(), old.roomId(), newParent,
            old.textMessageType(), old.textMarkupType(), old.text(), old.properties(),
            old.createdUtcMillis(), m_nextTime++);
        cache()->insertTextMessage(moved);
    }
    // The message is not carried over but built anew under the same id, by author 1 and without a
    // parent. It sets its own time because it goes in as an insertion and not through update().
    void moveToRoom(qint64 id, qint64 roomId)
    {
        remove(id);
        TextMessage moved = message(id, 1, roomId);
        moved.setLastModifiedUtcMillis(m_nextTime++);
        cache()->insertTextMessage(moved);
    }
};

// Asking before the change gives the memo pages to keep, so the later answers test how kept pages
// are mended and not just a first read. Checksums are asked first and page lists after them, then
// both for each size in turn, since the two are answered from the same pages.
TEST_P(SummaryChecksumChangeTest, EveryPageSizeAnswersAsTheWholeRoomComputationDoes)
{
    for (const int pageSize : kPageSizes) {
        ASSERT_EQ(cache()->textMessageSummaryChecksum(kRoomId, pageSize), old(kRoomId, pageSize))
            << "before, page size " << pageSize;
    }
    GetParam().apply(this);
    for (const int pageSize : kPageSizes) {
        EXPECT_EQ(cache()->textMessageSummaryChecksum(kRoomId, pageSize), old(kRoomId, pageSize))
            << "after, page size " << pageSize;
        // A change to one room must leave the other room's answers right, and a message that moves
        // touches both.
        EXPECT_EQ(cache()->textMessageSummaryChecksum(kOtherRoomId, pageSize),
            old(kOtherRoomId, pageSize))
            << "other room, page size " << pageSize;
    }
    // The page lists from the same pages, and the checksums still right after them.
    for (const int pageSize : kPageSizes) {
        EXPECT_EQ(steppedPages(kRoomId, pageSize), oldPages(kRoomId, pageSize))
            << "pages after, page size " << pageSize;
    }
    // Twice, the second time from what the first left, and once more without an answer
    // asked in between.
    GetParam().apply(this);
    GetParam().apply(this);
    for (const int pageSize : kPageSizes) {
        EXPECT_EQ(cache()->textMessageSummaryChecksum(kRoomId, pageSize), old(kRoomId, pageSize))
            << "again, page size " << pageSize;
        EXPECT_EQ(steppedPages(kRoomId, pageSize), oldPages(kRoomId, pageSize))
            << "pages again, page size " << pageSize;
    }
}

// The memo is cleared before each stepped read, but the room is not reset. Each of the 16
// combinations of page size and turn applies the change up to four times, so up to 64 applications
// add up on one room. A new row must therefore bear repetition, as the deletions do by looking for
// a message that is still there.
TEST_P(SummaryChecksumChangeTest, AChangeWhileTheRoomIsReadInStepsCountsInTheAnswer)
{
    // Three rows a read, one read a turn: the room takes some 24 turns.
    memo().setStepSize(3, 1);
    for (const int pageSize : { 1, 2, 7, 10 }) {
        // These turns place the change early, midway and near the end of the read, so that it can
        // fall on rows already read as well as on rows still to come.
        for (const int changeTurn : { 0, 5, 12, 22 }) {
            memo().clear();
            const QHash<qint64, QByteArray> answer
                = stepped({ kRoomId, kOtherRoomId }, pageSize, [&](int turn) {
                      if (turn == changeTurn)
                          GetParam().apply(this);
                  });
            EXPECT_EQ(answer.value(kRoomId), old(kRoomId, pageSize))
                << "page size " << pageSize << ", change in turn " << changeTurn;
            EXPECT_EQ(answer.value(kOtherRoomId), old(kOtherRoomId, pageSize))
                << "page size " << pageSize << ", change in turn " << changeTurn;
            // What the steps left mends as the synchronous form does.
            GetParam().apply(this);
            EXPECT_EQ(
                cache()->textMessageSummaryChecksum(kRoomId, pageSize), old(kRoomId, pageSize))
                << "page size " << pageSize << ", change in turn " << changeTurn;

            // The page list read in the same steps.
            memo().clear();
            // A room that earlier deletions have made small may be answered before the chosen
            // turn; the change is then not applied during the read, and the plain answer is
            // compared.
            const auto pages = steppedPages(kRoomId, pageSize, [&](int turn) {
                if (turn == changeTurn)
                    GetParam().apply(this);
            });
            EXPECT_EQ(pages, oldPages(kRoomId, pageSize))
                << "pages, page size " << pageSize << ", change in turn " << changeTurn;
            GetParam().apply(this);
            EXPECT_EQ(steppedPages(kRoomId, pageSize), oldPages(kRoomId, pageSize))
                << "pages mended, page size " << pageSize << ", change in turn " << changeTurn;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, SummaryChecksumChangeTest,
    testing::Values(Change { "NewMessage", [](SummaryChecksumChangeTest* t) { t->newMessage(); } },
        Change { "NewComment", [](SummaryChecksumChangeTest* t) { t->newComment(9); } },
        Change { "ReactionOnAnOldMessage", [](SummaryChecksumChangeTest* t) { t->reaction(8); } },
        Change { "ReadTimeOnTheNewest", [](SummaryChecksumChangeTest* t) { t->readTime(70); } },
        Change { "ReadTimeOnTheOldest", [](SummaryChecksumChangeTest* t) { t->readTime(1); } },
        Change { "MadeAnIssue", [](SummaryChecksumChangeTest* t) { t->toIssue(33); } },
        Change { "DeletionInTheMiddle",
            [](SummaryChecksumChangeTest* test) {
                // A message that is still there, whichever repetition this is.
                for (qint64 id = 31; id < 70; ++id) {
                    if (!test->stored(id).isNull()) {
                        test->remove(id);
                        return;
                    }
                }
            } },
        Change { "DeletionOfTheNewest",
            [](SummaryChecksumChangeTest* test) {
                // The search starts at the next free id and goes down. On the first run 76 does
                // not exist and 75 to 71 belong to the other room, so 70 is removed. Message 1 is
                // never removed, which keeps the room from running empty.
                for (qint64 id = test->m_nextId; id > 1; --id) {
                    if (!test->stored(id).isNull() && test->stored(id).roomId() == kRoomId) {
                        test->remove(id);
                        return;
                    }
                }
            } },
        Change { "CommentMovedToAnotherParent",
            [](SummaryChecksumChangeTest* t) { t->moveComment(25, 1); } },
        Change { "MessageMovedToTheOtherRoomAndBack",
            [](SummaryChecksumChangeTest* test) {
                // Message 40 starts as a comment on 38 by author 2 and comes back as a top-level
                // message by author 1, so its old page has to change even though the id is back in
                // its place.
                test->moveToRoom(40, kOtherRoomId);
                test->moveToRoom(40, kRoomId);
            } },
        Change { "BulkDeletionOfARange",
            [](SummaryChecksumChangeTest* t) {
                // The range cuts through a thread: comment 20 lies outside it, but its parent 17
                // lies inside.
                t->cache()->deleteTextMessagesByRoomIdAndTextMessageIdRange(
                    kRoomId, EntityIdRange(12, 18));
            } }),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Four requests are asked, numbered by what they append to the order: the large room, the small
// room for a context that goes away, no room at all, and the small room's page list. No steps are
// taken by hand here, so the event loop has to drive them.
TEST_F(SummaryChecksumPagesTest, TheEventLoopAnswersTheSmallerRequestFirstAndNotAGoneContext)
{
    // At four rows a read the room of 70 needs some 18 reads and the room of five needs two, which
    // makes the difference in size matter for the order.
    memo().setStepSize(4, 1);
    QList<int> order;
    QHash<qint64, QByteArray> first;
    auto gone = std::make_unique<QObject>();
    QObject context;
    cache()->textMessageSummaryChecksums(
        { kRoomId }, 10, &context,
        [&](const QHash<qint64, QByteArray>& checksums) {
            order.append(1);
            first = checksums;
        },
        unexpectedFailure);
    cache()->textMessageSummaryChecksums(
        { kOtherRoomId }, 3, gone.get(), [&](const QHash<qint64, QByteArray>&) { order.append(2); },
        unexpectedFailure);
    cache()->textMessageSummaryChecksums(
        {}, 10, &context, [&](const QHash<qint64, QByteArray>&) { order.append(3); },
        unexpectedFailure);
    std::pair<EntityPageList, qint64> smallRoomPages;
    cache()->textMessagePages(
        kOtherRoomId, 2, &context,
        [&](const EntityPageList& pages, qint64 count) {
            order.append(4);
            smallRoomPages = { pages, count };
        },
        unexpectedFailure);
    // The context goes before the event loop has run, so request 2 is still waiting at that point
    // and must be dropped without a call.
    gone.reset();
    EXPECT_TRUE(order.isEmpty()) << "answered before the event loop ran";

    // The requests that need fewer reads are not kept behind the one that reads a large room in
    // steps: none at all first, then the small room's two.
    ASSERT_TRUE(test_support::waitUntil([&] { return order.size() == 3; }));
    // The large room was asked first and is answered last. The missing 2 shows that the request
    // without a context got no answer.
    EXPECT_EQ(order, (QList<int> { 3, 4, 1 }));
    EXPECT_EQ(first, (QHash<qint64, QByteArray> { { kRoomId, old(kRoomId, 10) } }));
    EXPECT_EQ(smallRoomPages, oldPages(kOtherRoomId, 2));
    // The dropped request must also leave the queue, not only stay silent.
    EXPECT_EQ(memo().pendingRequestCount(), 0);
}

// Saving and restoring carries the checksum over, and it answers as long as the room stays
// unchanged. The first insertion drops the whole entry instead of mending it, so the kept page
// sizes become empty and the next request computes the checksum from the storage.
TEST_F(SummaryChecksumPagesTest, ARestoredChecksumAnswersUntilTheFirstChangeAndIsReadAfresh)
{
    const QByteArray before = cache()->textMessageSummaryChecksum(kRoomId, 7);
    const QByteArray saved = memo().toByteArray();
    memo().clear();
    ASSERT_TRUE(memo().fromByteArray(saved));
    EXPECT_EQ(memo().pageSizes(kRoomId), (QList<qint64> { 7 }));
    EXPECT_EQ(cache()->textMessageSummaryChecksum(kRoomId, 7), before);

    cache()->insertTextMessage(message(m_nextId++, 2, kRoomId));
    EXPECT_TRUE(memo().pageSizes(kRoomId).isEmpty());
    EXPECT_EQ(cache()->textMessageSummaryChecksum(kRoomId, 7), old(kRoomId, 7));
    // Shows that the insertion really altered the checksum; otherwise a stale answer would have
    // passed the comparison above.
    EXPECT_NE(cache()->textMessageSummaryChecksum(kRoomId, 7), before);
}

// A restored entry can answer a checksum but has no page list to give, so the same page size has
// to be read from the storage in steps. Clearing before restoring makes sure that no pages from
// the first read are left to answer with.
TEST_F(SummaryChecksumPagesTest, APageListOfARestoredChecksumReadsTheRoomAfresh)
{
    cache()->textMessageSummaryChecksum(kRoomId, 7);
    const QByteArray saved = memo().toByteArray();
    memo().clear();
    ASSERT_TRUE(memo().fromByteArray(saved));
    memo().setStepSize(4, 1);
    const auto pages = steppedPages(kRoomId, 7);
    EXPECT_EQ(pages, oldPages(kRoomId, 7));
    EXPECT_EQ(pages.second, 70);
    // Ties the two forms together: the checksum calculated from the page list is the room's
    // summary checksum for the same page size.
    EXPECT_EQ(pages.first.calculateChecksum(), old(kRoomId, 7));
    // The room of no messages has no pages.
    EXPECT_EQ(steppedPages(99, 7), (std::pair<EntityPageList, qint64> { {}, 0 }));
}

} // namespace
} // namespace storage_cache_test
