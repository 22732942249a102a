/*
 * Tests how the message engine keeps each reader's read times, both when a client reports them
 * itself and when messages are marked as read by id or by room. The two paths are expected to
 * differ: reported times change a message's last-modified time and are announced as updates, while
 * marking leaves that time alone and writes read time records before its event. The tests act
 * through the engine, drain the fixture's event list with takeEvents() and then look at the stored
 * messages. Events left over from the setup must be drained first, because the expected lists are
 * compared whole.
 */
#include "engine/src/LocalDataItemEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/tests/MessagesTestFixture.h"
#include "model/text_messages/src/LocalDataItem.h"
#include "model/text_messages/src/LocalDataItemDataType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "test_support/src/LogCapture.h"

#include <QDateTime>
#include <QtEndian>

namespace engine_test {

namespace {

class TextMessageEngineReadStateTest : public MessagesTestFixture
{
protected:
    // Bob belongs to the first room only, so a message in the second room is one he may not touch,
    // while alice can write in both.
    void SetUp() override
    {
        m_alice = addUser(QStringLiteral("alice"));
        m_bob = addUser(QStringLiteral("bob"));
        m_roomId = addRoom({ m_alice, m_bob });
        m_alicesOnlyRoomId = addRoom({ m_alice });
    }

    /// The user's read time of the message, -1 when the user has none; decoded from the stored
    /// form, since the value hands out no single time.
    static qint64 readTimeOf(const TextMessage& textMessage, qint64 userId)
    {
        // Each entry takes 16 bytes: the user id at offset 0 and the time at offset 8, both
        // little-endian. With two readers the loop looks at offsets 0 and 16. An empty array, or a
        // tail shorter than 16 bytes, ends the loop and gives -1, which stays distinct from a real
        // time of 0.
        const QByteArray bytes = textMessage.properties().textMessageReadTimestamps().toByteArray();
        for (qsizetype offset = 0; offset + 16 <= bytes.size(); offset += 16) {
            const qint64 user = qFromLittleEndian<qint64>(bytes.constData() + offset);
            if (user == userId)
                return qFromLittleEndian<qint64>(bytes.constData() + offset + 8);
        }
        return -1;
    }

    qint64 m_alice = 0;
    qint64 m_bob = 0;
    qint64 m_roomId = 0;
    qint64 m_alicesOnlyRoomId = 0;
};

TEST_F(TextMessageEngineReadStateTest, ReportedReadTimesAreClampedAndReplaceEarlierOnes)
{
    const qint64 future = addTextMessage(m_alice, m_roomId);
    const qint64 negative = addTextMessage(m_alice, m_roomId);
    const qint64 earlier = addTextMessage(m_alice, m_roomId);
    // Gives one message a read time of 5000, so that the later report of 100 shows that a smaller
    // time replaces a greater one instead of being dropped.
    textMessages()->setTextMessageReadTimestamps(m_bob, { { earlier, 5000 } });
    takeEvents();
    const TextMessage oldEarlier = textMessages()->findTextMessageByTextMessageId(earlier);
    TextMessageSet seenOld;
    // Connected only after the first report, so the one event it receives is the update under
    // test. The cast has no type check and relies on that.
    QObject::connect(engine(), &Engine::engineEvent, engine(), [&](const EngineEvent& event) {
        seenOld = static_cast<const TextMessagesUpdatedEngineEvent&>(event).m_oldTextMessages;
    });

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // One call with three kinds of time: an hour ahead of the clock, below zero, and in range. The
    // expected results are the current time, 0 and 100.
    textMessages()->setTextMessageReadTimestamps(
        m_bob, { { future, before + 3600000 }, { negative, -5 }, { earlier, 100 } });
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // The engine reads the clock itself, so the clamped value is only known to lie between the
    // readings taken before and after the call.
    EXPECT_GE(readTimeOf(textMessages()->findTextMessageByTextMessageId(future), m_bob), before);
    EXPECT_LE(readTimeOf(textMessages()->findTextMessageByTextMessageId(future), m_bob), after);
    EXPECT_EQ(readTimeOf(textMessages()->findTextMessageByTextMessageId(negative), m_bob), 0);
    EXPECT_EQ(readTimeOf(textMessages()->findTextMessageByTextMessageId(earlier), m_bob), 100);
    for (const qint64 id : { future, negative, earlier }) {
        const qint64 lastModified
            = textMessages()->findTextMessageByTextMessageId(id).lastModifiedUtcMillis();
        EXPECT_GE(lastModified, before);
        EXPECT_LE(lastModified, after);
    }
    EXPECT_EQ(takeEvents(),
        QStringList { QStringLiteral("TextMessagesUpdated {%1,%2,%3} old={%1,%2,%3}")
                          .arg(future)
                          .arg(negative)
                          .arg(earlier) });
    // The event has to carry the message as it was before the change, still with 5000, although
    // the engine already returns 100 at this point.
    EXPECT_EQ(seenOld.findByTextMessageId(earlier), oldEarlier);
    EXPECT_EQ(readTimeOf(seenOld.findByTextMessageId(earlier), m_bob), 5000);
}

TEST_F(TextMessageEngineReadStateTest, UnknownAndForeignMessagesAreSkippedAndTheRestApplied)
{
    const qint64 foreign = addTextMessage(m_alice, m_alicesOnlyRoomId);
    const qint64 readable = addTextMessage(m_alice, m_roomId);
    const TextMessage foreignBefore = textMessages()->findTextMessageByTextMessageId(foreign);
    test_support::LogCapture log;

    textMessages()->setTextMessageReadTimestamps(
        m_bob, { { 999, 10 }, { foreign, 10 }, { readable, 10 } });

    // The refusal for the foreign message is expected before the one for 999, the reverse of the
    // order in which the call lists them.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList {
            QStringLiteral("Cannot set read timestamp because the reader is not related to the "
                           "room in which the text message is located."),
            quoted(QStringLiteral("TextMessage not found by textMessageId=999.")),
        }));
    EXPECT_EQ(takeEvents(),
        QStringList { QStringLiteral("TextMessagesUpdated {%1} old={%1}").arg(readable) });
    EXPECT_EQ(readTimeOf(textMessages()->findTextMessageByTextMessageId(readable), m_bob), 10);
    // Compares the whole message, so a changed last-modified time would fail here as well as an
    // added read time.
    EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(foreign), foreignBefore);
}

TEST_F(TextMessageEngineReadStateTest, NothingAppliedMeansNoEvent)
{
    const qint64 foreign = addTextMessage(m_alice, m_alicesOnlyRoomId);
    test_support::LogCapture log;
    // Two ways to apply nothing: a list whose only entry is refused, and an empty list.
    textMessages()->setTextMessageReadTimestamps(m_bob, { { foreign, 10 } });
    textMessages()->setTextMessageReadTimestamps(m_bob, {});
    EXPECT_EQ(takeEvents(), QStringList());
}

TEST_F(TextMessageEngineReadStateTest, MarkingByIdsKeepsLastModifiedAndStoresReadTimeRecords)
{
    // 150 messages are more than one record holds, so the marking has to be split in two: 100 and
    // 50.
    FlatSet<qint64> ids;
    for (int i = 0; i < 150; ++i)
        ids.insert(addTextMessage(m_alice, m_roomId));
    // Taken from the first message but compared with all 150 below, so the test relies on the
    // fixture giving them the same last-modified time.
    const qint64 lastModified = textMessages()
                                    ->findTextMessageByTextMessageId(ids.list().first())
                                    .lastModifiedUtcMillis();

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    textMessages()->markAsReadTextMessagesByTextMessageIds(ids, m_bob);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // The records first (one per started 100 messages), the mark last.
    EXPECT_EQ(takeEvents(),
        (QStringList { QStringLiteral("LocalDataItemCreated"),
            QStringLiteral("LocalDataItemCreated"),
            QStringLiteral("TextMessagesMarkedAsRead user=%1").arg(m_bob) }));
    // The first message's time serves as the reference for the rest: one marking call must stamp
    // all its messages with a single time.
    const qint64 readUtcMillis
        = readTimeOf(textMessages()->findTextMessageByTextMessageId(ids.list().first()), m_bob);
    EXPECT_GE(readUtcMillis, before);
    EXPECT_LE(readUtcMillis, after);
    for (const qint64 id : ids) {
        const TextMessage textMessage = textMessages()->findTextMessageByTextMessageId(id);
        EXPECT_EQ(readTimeOf(textMessage, m_bob), readUtcMillis);
        EXPECT_EQ(textMessage.lastModifiedUtcMillis(), lastModified);
    }
    EXPECT_TRUE(textMessages()
                    ->unreadTextMessagesSummaryByUserId(m_bob)
                    .unreadTextMessageIdsByRoomId(m_roomId)
                    .isEmpty());

    const QList<LocalDataItem> records = engine()->localDataItemEngine()->localDataItemsByDataType(
        LocalDataItemDataType::TextMessagesReadTimestamps, -1);
    ASSERT_EQ(records.size(), 2);
    // The split between the records is not checked, only that both together name exactly the
    // marked messages, each with the time stored in the message.
    QMap<qint64, qint64> recorded = records.at(0).dataAsTextMessagesReadTimestamps();
    recorded.insert(records.at(1).dataAsTextMessagesReadTimestamps());
    EXPECT_EQ(FlatSet<qint64>(recorded.keys()), ids);
    for (const qint64 time : recorded)
        EXPECT_EQ(time, readUtcMillis);
}

TEST_F(TextMessageEngineReadStateTest, MarkingARoomStampsOnlyTheUnreadAndAlwaysAnnounces)
{
    const qint64 alreadyRead = addTextMessage(m_alice, m_roomId);
    const qint64 unread = addTextMessage(m_alice, m_roomId);
    // This comment hangs under a message bob has already read, so it shows that a comment counts
    // as unread by its own state and not by its parent's.
    const qint64 unreadComment = addTextMessage(m_alice, m_roomId, alreadyRead);
    const qint64 elsewhere = addTextMessage(m_alice, m_alicesOnlyRoomId);
    textMessages()->setTextMessageReadTimestamps(m_bob, { { alreadyRead, 100 } });
    takeEvents();

    textMessages()->markAsReadAllUnreadTextMessagesInRoom(m_roomId, m_bob);

    EXPECT_EQ(takeEvents(),
        (QStringList { QStringLiteral("LocalDataItemCreated"),
            QStringLiteral("TextMessagesMarkedAsRead user=%1").arg(m_bob) }));
    // The earlier time of 100 must survive. The newly marked messages get the current time, which
    // is far above 100, and the other room's message still has no entry for bob.
    EXPECT_EQ(readTimeOf(textMessages()->findTextMessageByTextMessageId(alreadyRead), m_bob), 100);
    EXPECT_GT(readTimeOf(textMessages()->findTextMessageByTextMessageId(unread), m_bob), 100);
    EXPECT_GT(
        readTimeOf(textMessages()->findTextMessageByTextMessageId(unreadComment), m_bob), 100);
    EXPECT_EQ(readTimeOf(textMessages()->findTextMessageByTextMessageId(elsewhere), m_bob), -1);
    const QList<LocalDataItem> records = engine()->localDataItemEngine()->localDataItemsByDataType(
        LocalDataItemDataType::TextMessagesReadTimestamps, -1);
    ASSERT_EQ(records.size(), 1);
    // The message read before is absent from the record, which lists only what this call stamped.
    EXPECT_EQ(FlatSet<qint64>(records.at(0).dataAsTextMessagesReadTimestamps().keys()),
        FlatSet<qint64>({ unread, unreadComment }));

    // Nothing left unread: no record, the mark all the same.
    textMessages()->markAsReadAllUnreadTextMessagesInRoom(m_roomId, m_bob);
    EXPECT_EQ(takeEvents(),
        QStringList { QStringLiteral("TextMessagesMarkedAsRead user=%1").arg(m_bob) });
}

TEST_F(TextMessageEngineReadStateTest, MarkedAsReadEventPrintsItsBaseForm)
{
    addTextMessage(m_alice, m_roomId);
    EngineEventRecorder recorder(engine());
    textMessages()->markAsReadAllUnreadTextMessagesInRoom(m_roomId, m_bob);
    // Guards last(), which must not be called on an empty list. The last text is the one wanted
    // because the record's creation is announced before the mark.
    ASSERT_FALSE(recorder.texts().isEmpty());
    EXPECT_EQ(recorder.texts().last(), QStringLiteral("TextMessagesMarkedAsReadEngineEvent[]"));
}

} // namespace

} // namespace engine_test
