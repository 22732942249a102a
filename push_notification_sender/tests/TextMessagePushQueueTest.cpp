/*
 * Checks the queue that holds text message pushes back for a few seconds before they go to the
 * loopback service. A push enters through the sender or by a direct insert, waits for its due
 * time, and is dropped if its recipient reads the message meanwhile. The options are consulted
 * when a push leaves, not when it is queued. The tests either look at the queue's items while the
 * event loop stands still, or let it run and judge by the recorded requests.
 */
#include "push_notification_sender/tests/PushSenderTestStack.h"

#include "engine/src/TextMessagesMarkedAsReadEngineEvent.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "test_support/src/LogCapture.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace push_sender_test {

namespace {

using Request = test_support::PushServiceFixture::Request;

class TextMessagePushQueueTest : public PushSenderTestStack
{
protected:
    void SetUp() override
    {
        PushSenderTestStack::SetUp();
        // The tokens have to be there before a test starts; a push that leaves without one is not
        // sent but logged as a warning.
        ASSERT_TRUE(waitForCredentials());
        m_alice = addUser(QStringLiteral("alice"), QStringLiteral("Alice A."));
        m_bob = addUser(QStringLiteral("bob"));
        m_carol = addUser(QStringLiteral("carol"));
        m_roomId = addRoom({ m_alice, m_bob, m_carol });
    }

    void markRead(qint64 userId, qint64 textMessageId)
    {
        // Goes through the engine and not through the queue, so a dropped push shows that the
        // queue notices the read by itself.
        engine()->textMessageEngine()->setTextMessageReadTimestamps(
            userId, { { textMessageId, QDateTime::currentMSecsSinceEpoch() } });
    }

    /// The paths of the requests received until the queue is empty and the barriers sent after
    /// that have arrived, sorted.
    QStringList pathsOnceTheQueueIsEmpty(int expectedCount)
    {
        // An empty queue means that each push was either sent or dropped; the barrier then gives
        // the sent ones time to arrive.
        EXPECT_TRUE(test_support::waitUntil([&] { return queue()->items().empty(); }, 10000));
        QStringList paths;
        for (const Request& request : requestsUpToBarrier(expectedCount))
            paths.append(request.path);
        paths.sort();
        return paths;
    }

    qint64 m_alice = 0;
    qint64 m_bob = 0;
    qint64 m_carol = 0;
    qint64 m_roomId = 0;
};

TEST_F(TextMessagePushQueueTest, APushLeavesFiveSecondsAfterItWasQueuedWithItsTexts)
{
    // No user has this id, which leads to the title "Unknown User" in the expected texts.
    const qint64 deletedAuthor = 999;
    const TextMessage fromAlice = addTextMessage(m_alice, m_roomId, QStringLiteral("lunch?"));
    // Built by hand and not added to the room, with an id well away from the stored message so
    // that the two cannot be confused.
    const TextMessage fromNobody(fromAlice.textMessageId() + 1000, deletedAuthor, m_roomId, 0,
        TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("ghost"),
        TextMessageProperties(), 5000, 5001);

    // Started before the first push is queued, so the measured time covers the whole hold of both
    // pushes.
    QElapsedTimer sinceQueued;
    sinceQueued.start();
    m_sender->sendTextMessagePushNotification(
        fromAlice, context(ClientType::iOS, m_bob, QStringLiteral("00b0b0")));
    m_sender->sendTextMessagePushNotification(
        fromNobody, context(ClientType::Android, m_bob, QStringLiteral("fcm-bob")));
    EXPECT_EQ(queue()->items().size(), 2u);

    // The limit leaves ten seconds beyond the hold of five.
    ASSERT_TRUE(m_service.waitForRequests(2, 15000));
    const qint64 elapsed = sinceQueued.elapsed();
    // Never before the hold time is over.
    EXPECT_GE(elapsed, push_notification_sender_impl::TextMessagePushQueue::kDelayMillis);
    EXPECT_TRUE(queue()->items().empty());

    QStringList texts;
    for (const Request& request : m_service.takeRequests()) {
        // The two services nest the data differently: the APNs body has it at the top level, the
        // FCM body under `message` and then `data`. After this step both are read in the same way.
        QJsonObject data = bodyJson(request);
        if (data.contains(QStringLiteral("message")))
            data = data[QStringLiteral("message")].toObject()[QStringLiteral("data")].toObject();
        // Title and text travel encrypted inside `orlimo.message`, while the message id stays
        // readable beside it.
        const QJsonObject readable = decrypt(data[QStringLiteral("orlimo.message")].toString());
        texts.append(barePath(request) + QLatin1Char('|')
            + data[QStringLiteral("textMessageId")].toString() + QLatin1Char('|')
            + readable[QStringLiteral("title")].toString() + QLatin1Char('|')
            + readable[QStringLiteral("body")].toString());
    }
    // The two pushes go out over separate requests and may arrive in either order.
    texts.sort();
    EXPECT_EQ(texts,
        (QStringList {
            QStringLiteral("/3/device/00b0b0|%1|Alice A.|lunch?").arg(fromAlice.textMessageId()),
            QStringLiteral("/v1/projects/default-project/messages:send|%1|Unknown User|ghost")
                .arg(fromNobody.textMessageId()),
        }));
}

TEST_F(TextMessagePushQueueTest, OnlyTheRecipientsOwnReadDropsHisPushesOfThatMessage)
{
    const TextMessage message = addTextMessage(m_alice, m_roomId, QStringLiteral("one"));
    const TextMessage other = addTextMessage(m_alice, m_roomId, QStringLiteral("two"));
    // Bob has two sessions, each with its own push of the message.
    m_sender->sendTextMessagePushNotification(
        message, context(ClientType::iOS, m_bob, QStringLiteral("00b0b1")));
    m_sender->sendTextMessagePushNotification(
        message, context(ClientType::iOS, m_bob, QStringLiteral("00b0b2")));
    m_sender->sendTextMessagePushNotification(
        message, context(ClientType::iOS, m_carol, QStringLiteral("00ca01")));
    // Together the four pushes separate the two conditions: `00ca01` shares the message with Bob's
    // pushes but not the recipient, and `00ca02` shares neither.
    m_sender->sendTextMessagePushNotification(
        other, context(ClientType::iOS, m_carol, QStringLiteral("00ca02")));
    ASSERT_EQ(queue()->items().size(), 4u);

    // The author's read stamp, a read of another message and an event of another kind leave
    // every push in place.
    markRead(m_alice, message.textMessageId());
    // Bob has no push of this message queued; the one that exists belongs to Carol and must stay.
    markRead(m_bob, other.textMessageId());
    emit engine()->engineEvent(TextMessagesMarkedAsReadEngineEvent(m_bob));
    EXPECT_EQ(queue()->items().size(), 4u);

    markRead(m_bob, message.textMessageId());
    // Both of Bob's sessions lose their push, so 4 becomes 2.
    EXPECT_EQ(queue()->items().size(), 2u);

    EXPECT_EQ(pathsOnceTheQueueIsEmpty(2),
        (QStringList { QStringLiteral("/3/device/00ca01"), QStringLiteral("/3/device/00ca02") }));
}

TEST_F(TextMessagePushQueueTest, TheOptionsAtSendingTimeCount)
{
    const TextMessage message = addTextMessage(m_alice, m_roomId, QStringLiteral("one"));
    m_sender->sendTextMessagePushNotification(
        message, context(ClientType::Android, m_bob, QStringLiteral("fcm-bob")));
    m_sender->sendTextMessagePushNotification(
        message, context(ClientType::iOS, m_carol, QStringLiteral("00ca01")));
    // Android is switched off while its push is still waiting. The change also empties the tokens,
    // so the new APNs token must arrive before the hold ends, or the iOS push would leave without
    // one.
    setOptions(pushOptions(false, true));
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return !tokenManager()->pushTokens().apnsPushToken().accessToken().isEmpty(); },
        10000));
    // Discards the request that fetched the new tokens, so the paths below contain pushes alone.
    m_service.takeRequests();
    test_support::LogCapture log;

    EXPECT_EQ(pathsOnceTheQueueIsEmpty(1), QStringList { QStringLiteral("/3/device/00ca01") });
    // The Android push was skipped by the routing, not refused for lack of a credential.
    EXPECT_EQ(log.texts(QtWarningMsg), QStringList());
}

TEST_F(TextMessagePushQueueTest, ItemsQueuedInOneMillisecondAreSentNewestFirst)
{
    const TextMessage message = addTextMessage(m_alice, m_roomId, QStringLiteral("one"));
    const PushDeliveryContext ctx = context(ClientType::iOS, m_bob, QStringLiteral("00b0b0"));
    // Keep queueing until two items share a due time (practically at once).
    bool sharedDueTime = false;
    for (int attempt = 0; attempt < 1000 && !sharedDueTime; ++attempt) {
        // The loop counter serves as message id, so a greater id means a later insertion.
        const TextMessagePushPayload payload(
            kServerId, m_bob, QStringLiteral("t"), QStringLiteral("b"), m_roomId, attempt);
        queue()->insert(payload, ctx);
        const auto& items = queue()->items();
        // The last entry has the latest due time. A count above 1 for that key means that the
        // newest item fell into the same millisecond as an earlier one.
        sharedDueTime = items.count(items.rbegin()->first) > 1;
    }
    ASSERT_TRUE(sharedDueTime);

    const auto& items = queue()->items();
    // Different due times must ascend, while items with the same one stand in reverse order of
    // insertion: if ids 7 and 8 share a millisecond, 8 comes before 7. The items are read in
    // place, without waiting for them to be sent.
    for (auto it = items.begin(); std::next(it) != items.end(); ++it) {
        const auto next = std::next(it);
        if (it->first == next->first)
            EXPECT_GT(it->second.payload.textMessageId(), next->second.payload.textMessageId());
        else
            EXPECT_LT(it->first, next->first);
    }
}

} // namespace

} // namespace push_sender_test
