// The lowest entries of an id range read in bounded steps over turns of the event loop: the
// answer is byte for byte what the storage's one read gives, whatever the step size, whether the
// room's map is kept or not, and whatever changes come between two steps; a read that raises on
// a later step fails its request, and a request whose context went is dropped unanswered.

#include "foundation/misc/src/DataLayerException.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/impl/attachment_cache/AttachmentCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"
#include "storage_cache/tests/CacheOverStorage.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace storage_cache_test {
namespace {

using storage_cache_impl::AttachmentCache;
using storage_cache_impl::TextMessageCache;

constexpr qint64 kRoomId = 10;
constexpr qint64 kOtherRoomId = 20;
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

/// Room 10 holds the ids 1..90 but every fifth, which room 20 holds, and every seventh, which
/// are free.
class IdRangeInSteps : public CacheOverStorage
{
public:
    // Multiples of seven are skipped first, so 35 and 70 are free and not in room 20. Of the 78
    // messages stored, room 20 gets 16 and room 10 gets 62; the limits in the tests build on that
    // 62.
    IdRangeInSteps()
    {
        addMember(1, kRoomId);
        addMember(1, kOtherRoomId);
        for (qint64 id = 1; id <= 90; ++id) {
            if (id % 7 == 0)
                continue;
            cache()->insertTextMessage(message(id, 1, id % 5 == 0 ? kOtherRoomId : kRoomId));
        }
    }

    TextMessageDao* cache() const { return facade()->textMessageDao(); }
    TextMessageCache* textMessageCache() const
    {
        // An unchecked cast: it relies on the facade's text message DAO being this cache.
        return static_cast<TextMessageCache*>(facade()->textMessageDao());
    }
    /// The one read of the storage itself.
    EntityIdToLastModifiedMap old(qint64 roomId, const EntityIdRange& range, qint64 limit) const
    {
        // Goes past the cache to the storage's own DAO, so it can serve as the expected answer at
        // the moment of the call.
        return storage()->textMessageDao()->textMessageIdToLastModifiedMapFirst(
            roomId, range, limit);
    }

    /// The stepped answer, its turns taken by hand; `betweenTurns` runs after each turn that did
    /// not answer.
    std::optional<EntityIdToLastModifiedMap> stepped(qint64 roomId, const EntityIdRange& range,
        qint64 limit, const std::function<void(int turn)>& betweenTurns = {})
    {
        // Local to the call, so a request still open when the turns run out loses its context on
        // return, and its callback cannot write into an answer that no longer exists.
        QObject context;
        std::optional<EntityIdToLastModifiedMap> answer;
        cache()->textMessageIdToLastModifiedMapInSteps(
            roomId, range, limit, &context,
            [&answer](EntityIdToLastModifiedMap map) { answer = std::move(map); },
            [] { ADD_FAILURE() << "a request failed"; });
        // The bound turns a request that is never answered into an empty result instead of an
        // endless loop.
        for (int turn = 0; !answer && turn < 10'000; ++turn) {
            textMessageCache()->textMessageIdToLastModifiedCache().takeSteps();
            if (betweenTurns && !answer)
                betweenTurns(turn);
        }
        return answer;
    }
};

// The data and helpers stay apart from testing::Test so that a test can build further instances as
// plain objects, each with rows of its own.
class IdRangeInStepsTest : public IdRangeInSteps, public testing::Test
{
};

TEST_F(IdRangeInStepsTest, EveryRangeLimitAndStepSizeGivesTheStoragesOwnRead)
{
    // The limits 61, 62 and 63 lie just below, at and above the number of rows in room 10. Id 41
    // is in the room, while 40 belongs to the other one. Besides these there are a limit of zero,
    // a range past the last id, a reversed range, and ranges made of a single extreme value, where
    // stepping on by one id would overflow.
    const struct
    {
        qint64 minId;
        qint64 maxId;
        qint64 limit;
    } cases[] = {
        { kMin, kMax, -1 },
        { kMin, kMax, 1'000 },
        { kMin, kMax, 17 },
        { 0, kMax, 61 },
        { 0, kMax, 62 },
        { 0, kMax, 63 },
        { 5, 40, 1'000 },
        { 5, 40, 1 },
        { 41, 41, 5 },
        { 40, 40, 5 },
        { 3, 90, 0 },
        { 91, kMax, 10 },
        { 60, 20, 10 },
        { kMax, kMax, 3 },
        { kMin, kMin, 3 },
    };
    // From one row a turn, where a full read of room 10 needs at least 62 turns, up to reads of
    // 256 rows, which is more than the room holds.
    const struct
    {
        qint64 rowsPerRead;
        qint64 readsPerTurn;
    } steps[] = { { 1, 1 }, { 3, 1 }, { 7, 2 }, { 256, 1'000 } };
    // Runs the whole table first without the room's map and then with it. The order matters,
    // because asking for the full map is what makes the cache keep it for the rest of the test.
    for (const bool kept : { false, true }) {
        if (kept)
            cache()->textMessageIdToLastModifiedMap(kRoomId);
        for (const auto& step : steps) {
            textMessageCache()->textMessageIdToLastModifiedCache().setStepSize(
                step.rowsPerRead, step.readsPerTurn);
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message()
                    << "kept=" << kept << " rows=" << step.rowsPerRead << " range=" << c.minId
                    << ".." << c.maxId << " limit=" << c.limit);
                const EntityIdRange range(c.minId, c.maxId);
                const std::optional<EntityIdToLastModifiedMap> answer
                    = stepped(kRoomId, range, c.limit);
                // Stops here if no answer came, since the next line reads the optional.
                ASSERT_TRUE(answer);
                EXPECT_EQ(*answer, old(kRoomId, range, c.limit));
            }
        }
    }
    // A request that was answered must not stay in the queue.
    EXPECT_EQ(textMessageCache()->textMessageIdToLastModifiedCache().pendingRequestCount(), 0);
}

TEST_F(IdRangeInStepsTest, AChangeBetweenStepsIsInTheAnswerWhereverItFalls)
{
    // The changes fall before, at or after the point a read has reached. Without a lower bound,
    // eight rows take it through the ids 1, 2, 3, 4, 6, 8, 9 and 11, so free id 7 then lies behind
    // it and 84 ahead. Id 10 is in the other room, and its deletion must leave this answer alone.
    const struct
    {
        const char* name;
        std::function<void(IdRangeInSteps*)> change;
    } changes[] = {
        { "insert past every id",
            [](IdRangeInSteps* t) { t->cache()->insertTextMessage(message(91, 1, kRoomId)); } },
        { "insert of an early free id",
            [](IdRangeInSteps* t) { t->cache()->insertTextMessage(message(7, 1, kRoomId)); } },
        { "insert of a late free id",
            [](IdRangeInSteps* t) { t->cache()->insertTextMessage(message(84, 1, kRoomId)); } },
        { "update of an early message",
            [](IdRangeInSteps* t) {
                t->cache()->updateTextMessage(
                    modified(t->cache()->findTextMessageByTextMessageId(2), 77));
            } },
        { "update of a late message",
            [](IdRangeInSteps* t) {
                t->cache()->updateTextMessage(
                    modified(t->cache()->findTextMessageByTextMessageId(88), 78));
            } },
        { "deletion of an early message",
            [](IdRangeInSteps* t) { t->cache()->deleteTextMessageByTextMessageId(3); } },
        { "deletion of a late message",
            [](IdRangeInSteps* t) { t->cache()->deleteTextMessageByTextMessageId(89); } },
        { "deletion in the other room",
            [](IdRangeInSteps* t) { t->cache()->deleteTextMessageByTextMessageId(10); } },
        { "bulk deletion of a range",
            [](IdRangeInSteps* t) {
                // This range lies on both sides of id 11, so a read that has got that far loses
                // rows it has already taken as well as rows still to come.
                t->cache()->deleteTextMessagesByRoomIdAndTextMessageIdRange(
                    kRoomId, EntityIdRange(4, 30));
            } },
    };
    const struct
    {
        qint64 minId;
        qint64 maxId;
        qint64 limit;
    } reads[] = { { kMin, kMax, -1 }, { 2, 80, 1'000 }, { kMin, kMax, 12 }, { 2, 80, 5 } };
    for (const bool kept : { false, true }) {
        for (const auto& c : changes) {
            for (const auto& r : reads) {
                for (const int atTurn : { 0, 3 }) {
                    SCOPED_TRACE(testing::Message()
                        << c.name << " kept=" << kept << " range=" << r.minId << ".." << r.maxId
                        << " limit=" << r.limit << " turn=" << atTurn);
                    // The change alters the table for good, so each combination starts from its
                    // own storage with the original rows.
                    IdRangeInSteps fresh;
                    if (kept)
                        fresh.cache()->textMessageIdToLastModifiedMap(kRoomId);
                    // Two rows a turn: at most two have been read when the change comes after turn
                    // 0, and at most eight after turn 3. A short read can end before that; five
                    // rows take three turns, and then the change does not run.
                    fresh.textMessageCache()->textMessageIdToLastModifiedCache().setStepSize(2, 1);
                    const EntityIdRange range(r.minId, r.maxId);
                    const std::optional<EntityIdToLastModifiedMap> answer
                        = fresh.stepped(kRoomId, range, r.limit, [&](int turn) {
                              if (turn == atTurn)
                                  c.change(&fresh);
                          });
                    ASSERT_TRUE(answer);
                    // Read after the steps are done, so it includes the change. An answer put
                    // together from the rows as they stood earlier would differ.
                    EXPECT_EQ(*answer, fresh.old(kRoomId, range, r.limit));
                }
            }
        }
    }
}

TEST_F(IdRangeInStepsTest, AReadThatRaisesOnALaterStepFailsItsRequestAlone)
{
    // The pass that wrote the room commits, so that another connection may change the file.
    QCoreApplication::processEvents();
    auto& index = textMessageCache()->textMessageIdToLastModifiedCache();
    // At three rows a turn, the 62 rows of the room cannot be finished in the two turns taken
    // before the table goes away.
    index.setStepSize(3, 1);
    QObject context;
    int failures = 0;
    bool answered = false;
    cache()->textMessageIdToLastModifiedMapInSteps(
        kRoomId, EntityIdRange(kMin, kMax), -1, &context,
        [&answered](EntityIdToLastModifiedMap) { answered = true; }, [&failures] { ++failures; });
    index.takeSteps();
    index.takeSteps();
    // Renaming the table through a second connection makes the next read fail in the middle of the
    // request, with six rows at most already collected.
    SQLiteDatabase other(storage()->databaseFilePathName());
    other.exec(QStringLiteral("ALTER TABLE TEXT_MESSAGE RENAME TO TEXT_MESSAGE_AWAY"));
    // The exception leaves through takeSteps() to whoever took the turn. The request is only
    // marked by then, and its failure callback has not run yet.
    EXPECT_THROW(index.takeSteps(), DataLayerException);
    EXPECT_EQ(failures, 0);
    // Told in its next turn, as nothing else can tell it.
    index.takeSteps();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(answered);
    // A failed request leaves the queue once it has been told, so it is not tried again.
    EXPECT_EQ(index.pendingRequestCount(), 0);
}

TEST_F(IdRangeInStepsTest, AGoneContextIsDroppedAndTheEventLoopAnswersTheOthers)
{
    auto& index = textMessageCache()->textMessageIdToLastModifiedCache();
    index.setStepSize(2, 1);
    // Held by pointer so that it can be destroyed while its request is still open.
    auto gone = std::make_unique<QObject>();
    QObject staying;
    bool goneAnswered = false;
    std::optional<EntityIdToLastModifiedMap> answer;
    // Shared by both requests: dropping one because its context is gone must not count as a
    // failure either.
    const auto noFailure = [] { ADD_FAILURE() << "a request failed"; };
    cache()->textMessageIdToLastModifiedMapInSteps(
        kRoomId, EntityIdRange(kMin, kMax), -1, gone.get(),
        [&goneAnswered](EntityIdToLastModifiedMap) { goneAnswered = true; }, noFailure);
    cache()->textMessageIdToLastModifiedMapInSteps(
        kRoomId, EntityIdRange(10, 50), -1, &staying,
        [&answer](EntityIdToLastModifiedMap map) { answer = std::move(map); }, noFailure);
    // One turn by hand starts the work. At two rows a turn neither request can be complete yet, so
    // the context goes in the middle of a read.
    index.takeSteps();
    gone.reset();
    // Nobody takes the steps by hand: the turns come from the event loop alone.
    ASSERT_TRUE(test_support::waitUntil([&] { return index.pendingRequestCount() == 0; }));
    // The queue is empty although this callback never ran: the request was dropped, not answered
    // late.
    EXPECT_FALSE(goneAnswered);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, old(kRoomId, EntityIdRange(10, 50), -1));
}

TEST_F(IdRangeInStepsTest, AttachmentsAreReadInStepsAsTheStorageReadsThem)
{
    // Every third attachment goes to the other room, 13 of the 40, which leaves 27 in room 10. The
    // limits 26 and 27 below are one row short of the room and exactly its size.
    for (qint64 id = 1; id <= 40; ++id)
        facade()->attachmentDao()->insertAttachment(
            attachment(id, id % 3 == 0 ? 5 : 6, id % 3 == 0 ? kOtherRoomId : kRoomId));
    auto& index = static_cast<AttachmentCache*>(facade()->attachmentDao())
                      ->attachmentIdToLastModifiedCache();
    index.setStepSize(3, 1);
    // The whole room, a part of it, and a range that starts past the last id, where the answer has
    // to be an empty map and not a missing one.
    for (const EntityIdRange& range :
        { EntityIdRange(kMin, kMax), EntityIdRange(7, 31), EntityIdRange(41, kMax) }) {
        for (const qint64 limit : { qint64(-1), qint64(4), qint64(26), qint64(27) }) {
            SCOPED_TRACE(testing::Message()
                << range.minEntityId() << ".." << range.maxEntityId() << " limit=" << limit);
            // A new context for each request, which must stay alive until the answer has come.
            QObject context;
            std::optional<EntityIdToLastModifiedMap> answer;
            facade()->attachmentDao()->attachmentIdToLastModifiedMapInSteps(
                kRoomId, range, limit, &context,
                [&answer](EntityIdToLastModifiedMap map) { answer = std::move(map); },
                [] { ADD_FAILURE() << "a request failed"; });
            // At three rows a turn, 27 rows need about nine turns, so the bound is reached only if
            // no answer comes.
            for (int turn = 0; !answer && turn < 1'000; ++turn)
                index.takeSteps();
            ASSERT_TRUE(answer);
            EXPECT_EQ(*answer,
                storage()->attachmentDao()->attachmentIdToLastModifiedMapFirst(
                    kRoomId, range, limit));
        }
    }
}

} // namespace
} // namespace storage_cache_test
