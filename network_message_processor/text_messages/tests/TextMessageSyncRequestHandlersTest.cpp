// Change detection: per-room summary checksums, page lists and id-to-last-modified maps, checked
// against digests the test computes itself from the stored messages.

#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPage.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "network_message_processor/tests/FrameDataSize.h"
#include "network_message_processor/text_messages/tests/TextMessagesServerFixture.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"
#include "test_support/src/EscapedExceptions.h"

#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPointer>
#include <QtEndian>

#include <memory>
#include <optional>

using namespace client_server_protocol;
using network_message_processor_impl::AnswerSizeLimits;

namespace text_messages_test {

namespace {

using network_message_processor_test::frameDataSize;
using network_message_processor_test::MaxFrameDataSize;

/// Runs the statement on the other connection once the server's pass no longer holds the file,
/// letting the event loop run meanwhile; false when it never got its turn.
bool execWhenFileFree(SQLiteDatabase* other, const QString& sql)
{
    // While the file is locked, exec throws and the attempt counts as not yet done, so waitUntil
    // tries again after events have run. Every other DataLayerException is swallowed the same way,
    // so a faulty statement shows up only as false after the time limit.
    return test_support::waitUntil(
        [&] {
            try {
                other->exec(sql);
                return true;
            } catch (const DataLayerException&) {
                return false;
            }
        },
        20'000);
}

// Both ids are inclusive, and the checksum is the raw SHA-1 digest of the page's entries.
struct ExpectedPage
{
    qint64 firstId;
    qint64 lastId;
    QByteArray checksum;
};

// Expected values are built in two stages: expectedPages digests the stored messages page by page,
// and summaryOf digests those digests. Both use QCryptographicHash directly, so a change in the
// server's byte layout, paging or order makes the comparison fail.
class TextMessageHandlersSyncTest : public TextMessagesServerFixture
{
protected:
    /// The room's pages as a client computes them from its own copy: the stored messages in
    /// ascending id, each as its little-endian id and last-modified time.
    QList<ExpectedPage> expectedPages(qint64 roomId, const QList<qint64>& ids, int pageSize) const
    {
        QList<ExpectedPage> pages;
        // A page size below 1 counts as 1, which also keeps the loop moving, as a step of 0 would
        // never end. Seven ids with size 3 give pages of 3, 3 and 1.
        const qsizetype step = pageSize < 1 ? 1 : pageSize;
        for (qsizetype start = 0; start < ids.size(); start += step) {
            QCryptographicHash hash(QCryptographicHash::Sha1);
            const QList<qint64> pageIds = ids.mid(start, step);
            for (const qint64 id : pageIds) {
                const TextMessage message
                    = engine()->textMessageEngine()->findTextMessageByTextMessageId(id);
                // Catches a caller that passes ids of another room, which would otherwise only
                // show as a checksum that does not match.
                EXPECT_EQ(message.roomId(), roomId);
                // Eight bytes of id followed by eight bytes of time. The fixed byte order makes
                // the digest the same on every machine, whatever its own order is.
                char entry[16];
                qToLittleEndian<qint64>(id, entry);
                qToLittleEndian<qint64>(message.lastModifiedUtcMillis(), entry + 8);
                hash.addData(QByteArrayView(entry, 16));
            }
            // The loop runs only while start is below ids.size(), so the page holds at least one
            // id and first() and last() are valid. An empty list of ids gives no pages at all.
            pages.append({ pageIds.first(), pageIds.last(), hash.result() });
        }
        return pages;
    }

    // The digest covers the page checksums in page order and nothing else. The page bounds are not
    // hashed directly, but the ids are already part of each page's digest.
    static QByteArray summaryOf(const QList<ExpectedPage>& pages)
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const ExpectedPage& page : pages) {
            hash.addData(page.checksum);
        }
        return hash.result();
    }

    static void expectPages(const EntityPageList& actual, const QList<ExpectedPage>& expected)
    {
        // Stops before the loop could index past the shorter list. ASSERT_EQ returns from this
        // function only, so the calling test carries on after the failure.
        ASSERT_EQ(actual.size(), expected.size());
        for (qsizetype i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual.at(i).minEntityId(), expected.at(i).firstId);
            EXPECT_EQ(actual.at(i).maxEntityId(), expected.at(i).lastId);
            EXPECT_EQ(actual.at(i).checksum(), expected.at(i).checksum);
        }
    }

    // The request id is fixed at 91. As with ask, the result has to be checked before use.
    QSharedPointer<TextMessagePagesResponse> pages(
        const Client& client, qint64 roomId, int pageSize)
    {
        return ask<TextMessagePagesResponse>(client, TextMessagePagesRequest(91, roomId, pageSize),
            NetworkMessageType::TextMessagePagesResponse);
    }

    /// Top-level messages and a comment, one of them changed after its creation.
    QList<qint64> addHistory(qint64 roomId)
    {
        // The result holds seven ids: ids[0] to ids[5] are Alice's top-level messages and ids[6]
        // is Bob's comment under ids[1]. Tests index into this layout, so a change here shifts
        // their expected values.
        QList<qint64> ids;
        for (int i = 0; i < 6; ++i) {
            ids.append(addTextMessage(m_alice, roomId, 0, 1000 + i));
        }
        ids.append(addTextMessage(m_bob, roomId, ids[1], 2000));
        TextMessage changed = engine()->textMessageEngine()->findTextMessageByTextMessageId(ids[2]);
        // After this ids[2] has a later time than messages with higher ids, so ordering by time
        // instead of by id would give different pages.
        changed.setLastModifiedUtcMillis(5000);
        engine()->textMessageEngine()->updateTextMessage(changed);
        return ids;
    }
};

TEST_F(TextMessageHandlersSyncTest, PageListAndSummaryChecksumAgreeWithTheClientsOwnDigests)
{
    const QList<qint64> ids = addHistory(m_roomId);
    const qint64 secondRoom = addPublicRoom({ m_alice });
    const QList<qint64> secondIds = { addTextMessage(m_alice, secondRoom, 0, 7) };
    // With seven messages, size 3 gives three pages, sizes 1, 0 and -2 give seven pages each, and
    // 100 gives a single page.
    for (const int pageSize : { 3, 1, 0, -2, 100 }) {
        SCOPED_TRACE(pageSize);
        const QList<ExpectedPage> expected = expectedPages(m_roomId, ids, pageSize);
        const auto pageList = pages(m_aliceClient, m_roomId, pageSize);
        ASSERT_TRUE(pageList);
        EXPECT_EQ(pageList->requestId(), 91);
        EXPECT_EQ(pageList->roomId(), m_roomId);
        expectPages(pageList->textMessagePages(), expected);
        // Ties the two requests together: the checksum calculated from a received page list equals
        // the one the summary request reports for that room below.
        EXPECT_EQ(pageList->textMessagePages().calculateChecksum(), summaryOf(expected));

        const auto summary = ask<TextMessageSummaryChecksumsResponse>(m_aliceClient,
            TextMessageSummaryChecksumsRequest(92, pageSize),
            NetworkMessageType::TextMessageSummaryChecksumsResponse);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->requestId(), 92);
        // The whole map is compared, so a room too many or too few fails as well. The second room
        // has one message and therefore one page at each size.
        EXPECT_EQ(summary->roomIdToChecksumMap(),
            (QMap<qint64, QByteArray> { { m_roomId, summaryOf(expected) },
                { secondRoom, summaryOf(expectedPages(secondRoom, secondIds, pageSize)) } }));
    }
}

TEST_F(TextMessageHandlersSyncTest, ChecksumsFollowAChangeOfTheRoom)
{
    QList<qint64> ids = addHistory(m_roomId);
    // Without an answer this returns an empty array, which cannot equal a 20-byte SHA-1 digest, so
    // the comparisons below fail instead of a null pointer being read.
    const auto askSummary = [&]() {
        const auto summary = ask<TextMessageSummaryChecksumsResponse>(m_bobClient,
            TextMessageSummaryChecksumsRequest(93, 4),
            NetworkMessageType::TextMessageSummaryChecksumsResponse);
        return summary ? summary->roomIdToChecksumMap().value(m_roomId) : QByteArray();
    };
    const QByteArray before = askSummary();
    EXPECT_EQ(before, summaryOf(expectedPages(m_roomId, ids, 4)));
    // The first summary was asked for before this message, so a result kept from then would be out
    // of date now. At page size 4 the pages grow from 4 and 3 messages to 4 and 4: only the second
    // page's digest changes, and the summary with it.
    ids.append(addTextMessage(m_bob, m_roomId));
    const QByteArray after = askSummary();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, summaryOf(expectedPages(m_roomId, ids, 4)));
}

TEST_F(TextMessageHandlersSyncTest, ChecksumsComputedOverLaterTurnsKeepTheConnectionsOrder)
{
    // Enough messages for the checksums to be read over several turns of the event loop; the
    // id map asked behind them on the same connection would otherwise be answered first.
    QList<qint64> ids;
    for (int i = 0; i < 400; ++i)
        ids.append(addTextMessage(m_alice, m_roomId, 0, 1000 + i));
    // Messages received earlier would be counted by answers() below, so they are dropped first.
    m_bobClient.client->clearMessages();
    // Page size 1 makes 400 pages out of 400 messages.
    const TextMessageSummaryChecksumsRequest summary(201, 1);
    const TextMessageIdToLastModifiedRequest range(
        202, m_roomId, EntityIdRange(ids.first(), ids.first() + 2));
    const TextMessageSummaryChecksumsRequest again(203, 1);
    // One write puts the short id-range request right behind the long one, so it is already
    // waiting while the checksums are still being read.
    m_bobClient.client->sendInOneWrite({ &summary, &range, &again });
    const auto answers = [&] {
        QList<qint64> requestIds;
        for (const auto& message : m_bobClient.client->messages()) {
            // Messages that are not responses are passed over. The ids stay in the order of
            // arrival, which is what the test compares.
            if (const auto response = message.dynamicCast<Response>())
                requestIds.append(response->requestId());
        }
        return requestIds;
    };
    // Waits for the number of answers only and leaves their order to the next check, so a wrong
    // order is reported at once instead of as a timeout.
    ASSERT_TRUE(test_support::waitUntil([&] { return answers().size() == 3; }));
    EXPECT_EQ(answers(), (QList<qint64> { 201, 202, 203 }));
    // Requests 201 and 203 ask for the same page size, so the expected checksum holds for either
    // of their answers.
    const auto first = next<TextMessageSummaryChecksumsResponse>(
        m_bobClient, NetworkMessageType::TextMessageSummaryChecksumsResponse);
    ASSERT_TRUE(first);
    EXPECT_EQ(
        first->roomIdToChecksumMap().value(m_roomId), summaryOf(expectedPages(m_roomId, ids, 1)));
}

TEST_F(TextMessageHandlersSyncTest, APageListWhoseReadFailsClosesItsConnectionAndOthersGoOn)
{
    const QList<qint64> ids = addHistory(m_roomId);
    // Shows that the room can be read before the table is taken away, so the later failure comes
    // from the missing table.
    ASSERT_TRUE(pages(m_aliceClient, m_roomId, 3));
    // Another connection to the file takes the table away, so that the server's next read of it
    // fails as it would on a damaged file. The server's pass may hold the file a moment: this
    // connection does not wait for it, but lets the event loop run and asks again.
    SQLiteDatabase other(storage()->databaseFilePathName());
    // With a zero timeout SQLite reports a locked file at once instead of blocking this thread,
    // and execWhenFileFree can run events between its attempts.
    other.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const auto execWhenFree
        = [&other](const QString& sql) { return execWhenFileFree(&other, sql); };
    ASSERT_TRUE(
        execWhenFree(QStringLiteral("ALTER TABLE TEXT_MESSAGE RENAME TO TEXT_MESSAGE_AWAY")));
    // Has to be in place before the failing request is sent, as it is asked below for the
    // exception that escaped.
    const test_support::EscapedExceptions escaped;

    // A page size not read yet, and a request held behind it.
    m_aliceClient.client->clearMessages();
    const TextMessagePagesRequest failing(96, m_roomId, 5);
    const TextMessageSummaryChecksumsRequest behind(97, 5);
    m_aliceClient.client->sendInOneWrite({ &failing, &behind });
    // The client sees a closed connection and no answer to either request. An empty page list
    // would look the same as a room without messages.
    EXPECT_TRUE(m_aliceClient.client->waitForDisconnected(20'000));
    EXPECT_TRUE(m_aliceClient.client->messages().isEmpty());
    EXPECT_FALSE(escaped.texts().isEmpty());

    // The table must be back before Bob asks, or his connection would be closed as well.
    ASSERT_TRUE(
        execWhenFree(QStringLiteral("ALTER TABLE TEXT_MESSAGE_AWAY RENAME TO TEXT_MESSAGE")));
    // Page size 5 is the one that just failed. A correct answer now shows that the failed read
    // left no result behind and that Bob's connection outlived the failure.
    const auto pageList = pages(m_bobClient, m_roomId, 5);
    ASSERT_TRUE(pageList);
    expectPages(pageList->textMessagePages(), expectedPages(m_roomId, ids, 5));
}

TEST_F(TextMessageHandlersSyncTest, AnIdRangeWhoseReadFailsOnALaterTurnClosesItsConnection)
{
    const QList<qint64> ids = addHistory(m_roomId);
    const EntityIdRange range(ids.first(), ids.last());
    // Taken while the table is still in place, as the reference for the same question at the end.
    const auto before = ask<TextMessageIdToLastModifiedResponse>(m_bobClient,
        TextMessageIdToLastModifiedRequest(97, m_roomId, range),
        NetworkMessageType::TextMessageIdToLastModifiedResponse);
    ASSERT_TRUE(before);
    SQLiteDatabase other(storage()->databaseFilePathName());
    other.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    ASSERT_TRUE(execWhenFileFree(
        &other, QStringLiteral("ALTER TABLE TEXT_MESSAGE RENAME TO TEXT_MESSAGE_AWAY")));
    // Must exist before the request goes out, because the exception is thrown on a later turn of
    // the event loop and not during a call made here.
    const test_support::EscapedExceptions escaped;

    // The range is read from the turn after the request's: the failure reaches no caller, and
    // the request held behind it would otherwise wait for ever.
    m_aliceClient.client->clearMessages();
    const TextMessageIdToLastModifiedRequest failing(98, m_roomId, range);
    const TextMessageSummaryChecksumsRequest behind(99, 5);
    m_aliceClient.client->sendInOneWrite({ &failing, &behind });
    EXPECT_TRUE(m_aliceClient.client->waitForDisconnected(20'000));
    EXPECT_TRUE(m_aliceClient.client->messages().isEmpty());
    EXPECT_FALSE(escaped.texts().isEmpty());

    ASSERT_TRUE(execWhenFileFree(
        &other, QStringLiteral("ALTER TABLE TEXT_MESSAGE_AWAY RENAME TO TEXT_MESSAGE")));
    // Bob's connection has been open throughout. The same range is asked for again, so this answer
    // can be compared entry by entry with the one from before the failure.
    const auto answer = ask<TextMessageIdToLastModifiedResponse>(m_bobClient,
        TextMessageIdToLastModifiedRequest(100, m_roomId, range),
        NetworkMessageType::TextMessageIdToLastModifiedResponse);
    ASSERT_TRUE(answer);
    // The keys of the map come in ascending order, as do the ids, so the two lists can be compared
    // directly.
    EXPECT_EQ(answer->textMessageIdToLastModifiedMap().keys(), ids);
    EXPECT_EQ(answer->textMessageIdToLastModifiedMap(), before->textMessageIdToLastModifiedMap());
}

TEST_F(TextMessageHandlersSyncTest, AnIdRangeWhoseClientGoesMidReadLeavesNothingWaiting)
{
    // At one row per turn these 1000 messages keep each read of the whole room going for many
    // turns, so none of them ends by itself before it is counted below.
    for (int i = 0; i < 1000; ++i)
        addTextMessage(m_alice, m_roomId, 0, 1000 + i);
    // The static_cast checks nothing: it relies on the fixture's storage handing out a
    // TextMessageCache as its DAO.
    auto& index = static_cast<storage_cache_impl::TextMessageCache*>(storage()->textMessageDao())
                      ->textMessageIdToLastModifiedCache();
    // A row a turn for all the reads together, shared with reads of the test's own: the
    // request's read outlasts the way of the disconnection to the main thread many times over.
    index.setStepSize(1, 1);
    const EntityIdRange whole(0, std::numeric_limits<qint64>::max());
    // The reads below belong to this object and end with it. Holding it in a unique_ptr lets the
    // test choose that moment.
    auto others = std::make_unique<QObject>();
    constexpr int kOtherReads = 20;
    for (int i = 0; i < kOtherReads; ++i) {
        // The callbacks do nothing because only the number of pending reads matters here.
        storage()->textMessageDao()->textMessageIdToLastModifiedMapInSteps(
            m_roomId, whole, -1, others.get(), [](EntityIdToLastModifiedMap) {}, [] {});
    }
    // A connection of its own, so that closing it leaves the fixture's clients alone.
    Client leaving = connectLoggedIn(m_alice);
    // The QPointer turns null when the server's connection object is destroyed, which is what the
    // wait after the disconnection looks for.
    const QPointer<TcpConnection> serverSide = leaving.connection;
    leaving.client->send(TextMessageIdToLastModifiedRequest(101, m_roomId, whole));
    // Twenty-one pending reads mean that the client's request has reached the index. Disconnecting
    // earlier could end the connection before its read had begun, and nothing would be tested.
    ASSERT_TRUE(
        test_support::waitUntil([&] { return index.pendingRequestCount() == kOtherReads + 1; }));
    leaving.client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return !serverSide; }));

    // Its handler is gone with the connection, and with it the read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The index takes a step before each count. Here the twenty reads of the test remain, so only
    // the departed client's read has gone.
    index.takeSteps();
    EXPECT_EQ(index.pendingRequestCount(), kOtherReads);
    // Destroying the owner ends the remaining twenty reads without one of them having finished.
    others.reset();
    index.takeSteps();
    EXPECT_EQ(index.pendingRequestCount(), 0);
    // Leaves the slow steps behind before the last request, which shows that the index still
    // answers after its reads were dropped.
    index.setStepSize(storage_cache_impl::TextMessageIdToLastModifiedCache::RowsPerRead, 1'000);
    const auto answer = ask<TextMessageIdToLastModifiedResponse>(m_bobClient,
        TextMessageIdToLastModifiedRequest(102, m_roomId, EntityIdRange(0, 0)),
        NetworkMessageType::TextMessageIdToLastModifiedResponse);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->requestId(), 102);
}

TEST_F(TextMessageHandlersSyncTest, RoomsWithoutMessagesOrMembershipAnswerEmpty)
{
    // Carol belongs to none of the rooms, so her summary is an empty map and not an error.
    const Client carol = connectLoggedIn(m_carol);
    const auto summary = ask<TextMessageSummaryChecksumsResponse>(carol,
        TextMessageSummaryChecksumsRequest(94, 10),
        NetworkMessageType::TextMessageSummaryChecksumsResponse);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->roomIdToChecksumMap().isEmpty());

    // Has to come before addHistory, while the room is still empty. Alice is a member, so the
    // empty list here means that there are no messages.
    const auto emptyRoom = pages(m_aliceClient, m_roomId, 10);
    ASSERT_TRUE(emptyRoom);
    EXPECT_TRUE(emptyRoom->textMessagePages().isEmpty());

    // From here on the room has messages, so Carol's empty answers can only come from her not
    // being a member.
    const QList<qint64> ids = addHistory(m_roomId);
    const auto notMember = pages(carol, m_roomId, 10);
    ASSERT_TRUE(notMember);
    EXPECT_EQ(notMember->roomId(), m_roomId);
    EXPECT_TRUE(notMember->textMessagePages().isEmpty());

    const auto map = ask<TextMessageIdToLastModifiedResponse>(carol,
        TextMessageIdToLastModifiedRequest(95, m_roomId, EntityIdRange(ids.first(), ids.last())),
        NetworkMessageType::TextMessageIdToLastModifiedResponse);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->roomId(), m_roomId);
    // The requested range comes back unchanged even though the map is empty, so the client can
    // match the answer to what it asked for.
    EXPECT_EQ(map->requestedTextMessageIdRange().minEntityId(), ids.first());
    EXPECT_EQ(map->requestedTextMessageIdRange().maxEntityId(), ids.last());
    EXPECT_TRUE(map->textMessageIdToLastModifiedMap().isEmpty());
}

TEST_F(TextMessageHandlersSyncTest, IdRangeGivesTheRoomsMessagesInTheClosedRange)
{
    const QList<qint64> ids = addHistory(m_roomId);
    const qint64 otherRoom = addPublicRoom({ m_alice });
    // Created after ids[6], and the upper bound of ids[6] + 10 leaves space for its id to fall
    // inside the range. Only the check of the room then keeps it out of the answer.
    addTextMessage(m_alice, otherRoom);
    const auto response = ask<TextMessageIdToLastModifiedResponse>(m_bobClient,
        TextMessageIdToLastModifiedRequest(96, m_roomId, EntityIdRange(ids[2], ids[6] + 10)),
        NetworkMessageType::TextMessageIdToLastModifiedResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 96);
    EXPECT_EQ(response->requestedTextMessageIdRange().minEntityId(), ids[2]);
    EXPECT_EQ(response->requestedTextMessageIdRange().maxEntityId(), ids[6] + 10);
    QMap<qint64, qint64> expected;
    // Five entries, ids[2] to ids[6]. The lower bound itself belongs to the range, and so does the
    // comment at the end.
    for (const qint64 id : ids.mid(2)) {
        expected.insert(id,
            engine()
                ->textMessageEngine()
                ->findTextMessageByTextMessageId(id)
                .lastModifiedUtcMillis());
    }
    // Makes sure the later change is among the expected values, so that a map of creation times
    // could not pass.
    EXPECT_EQ(expected.value(ids[2]), 5000);
    const QMap<qint64, qint64> actual = response->textMessageIdToLastModifiedMap();
    EXPECT_EQ(actual, expected);
}

TEST(TextMessageHandlersAnswerSizeTest, IdMapBeyondOneFrameIsCutAndItsRangeNarrowed)
{
    QMap<qint64, qint64> entries;
    // Three entries more than one answer may hold, so exactly three have to go.
    const qint64 count = AnswerSizeLimits::MaxIdToLastModifiedEntries + 3;
    for (qint64 id = 1; id <= count; ++id) {
        // The keys rise, so the hint at the end spares a search for each insertion. Using id * 2
        // keeps the last key apart from the number of entries.
        entries.insert(entries.cend(), id * 2, 1700000000000 + id);
    }
    EntityIdToLastModifiedMap map(entries);
    // The range reaches past the last key on purpose, so that narrowing it can be seen.
    EntityIdRange range(1, count * 2 + 100);
    network_message_processor_impl::cropToAnswerSize(&map, &range);
    EXPECT_EQ(map.size(), AnswerSizeLimits::MaxIdToLastModifiedEntries);
    EXPECT_EQ(map.lastKey(), AnswerSizeLimits::MaxIdToLastModifiedEntries * 2);
    EXPECT_EQ(range.minEntityId(), 1);
    // The range has to end at the last key that was kept. With the old end, a client would take
    // the three dropped messages for ones that no longer exist.
    EXPECT_EQ(range.maxEntityId(), map.lastKey());
    const TextMessageIdToLastModifiedResponse response(1, 2, range, map);
    EXPECT_LE(frameDataSize(response), MaxFrameDataSize);

    // A map that fits stays whole with its range.
    EntityIdToLastModifiedMap small(QMap<qint64, qint64> { { 4, 1 }, { 9, 2 } });
    EntityIdRange wide(0, 100);
    // The upper bound stays at 100 although the last key is 9: nothing was cut, so the map does
    // speak for the whole range.
    network_message_processor_impl::cropToAnswerSize(&small, &wide);
    EXPECT_EQ(small.size(), 2);
    EXPECT_EQ(wide.maxEntityId(), 100);
}

TEST(TextMessageHandlersAnswerSizeTest, PageSizeIsRaisedOnlyWherePagesWouldOverflowOneFrame)
{
    const qint64 maxPages = AnswerSizeLimits::MaxPages;
    // The requested size comes back as it is, even 0 or -3, as long as the pages fit; sizes below
    // 1 count as 1. Otherwise the smallest size that fits is taken. With N for maxPages, 3N + 1
    // messages at size 2 make more than N pages, size 3 still leaves one page too many, and so the
    // result is 4. At size 5, 3N messages already fit.
    const struct
    {
        qint32 requested;
        qint64 messages;
        qint64 expected;
    } cases[] = {
        { 50, 1000, 50 },
        { 0, 1000, 0 },
        { -3, maxPages, -3 },
        { 1, maxPages + 1, 2 },
        { 0, maxPages * 3, 3 },
        { 5, maxPages * 3, 5 },
        { 2, maxPages * 3 + 1, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages);
        EXPECT_EQ(network_message_processor_impl::pageSizeWithinAnswer(c.requested, c.messages),
            c.expected);
    }
    // The largest page list fits one frame.
    QMap<qint64, qint64> entries;
    for (qint64 id = 1; id <= maxPages; ++id) {
        // The subtraction comes first, so the sum does not overflow: the last id is exactly the
        // largest qint64. Very large ids and negative times are the long case for an encoding of
        // variable length.
        entries.insert(entries.cend(), std::numeric_limits<qint64>::max() - maxPages + id, -id);
    }
    const TextMessagePagesResponse response(
        1, std::numeric_limits<qint64>::max(), EntityIdToLastModifiedMap(entries).paginate(1));
    // paginate(1) makes one page per entry. The size check below means something only if the list
    // really has the maximum number of pages.
    ASSERT_EQ(response.textMessagePages().size(), maxPages);
    EXPECT_LE(frameDataSize(response), MaxFrameDataSize);
}

TEST(TextMessageHandlersAnswerSizeTest, APageListIsAskedForAgainOnlyWhenItsCountNeedsLargerPages)
{
    const qint64 maxPages = AnswerSizeLimits::MaxPages;
    // The number of entities becomes known only with the first result, so the requested size is
    // tried first. With maxPages + 1 entities, size 1 is asked for, the count shows one page too
    // many, and size 2 is asked for next.
    const struct
    {
        qint32 requested;
        qint64 entities;
        QList<qint64> askedSizes;
    } cases[] = {
        { 10, 1000, { 10 } },
        { 1, maxPages, { 1 } },
        { 1, maxPages + 1, { 1, 2 } },
        { 0, maxPages * 3, { 0, 3 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entities);
        QList<qint64> asked;
        std::optional<EntityPageList> answered;
        // The reader calls ready at once, so the whole exchange is over when this call returns and
        // the captured locals are still alive. In each round it reports the same count, whatever
        // page size it was given.
        network_message_processor_impl::pageListWithinAnswer(
            c.requested,
            [&](qint64 pageSize, auto ready) {
                asked.append(pageSize);
                // One page that names the size it was cut with.
                ready(EntityPageList({ EntityPage(pageSize, pageSize, QByteArray(20, 'p')) }),
                    c.entities);
            },
            [&](const EntityPageList& pages) { answered = pages; });
        // Comparing the whole list also rules out a needless second read where the first fits, and
        // a third one after the size was raised.
        EXPECT_EQ(asked, c.askedSizes);
        ASSERT_TRUE(answered);
        // The page's id is the size it was read with, so this shows that the answer carries the
        // last read and not the first, oversized one.
        EXPECT_EQ(answered->constFirst().minEntityId(), c.askedSizes.constLast());
    }
}

} // namespace

} // namespace text_messages_test
