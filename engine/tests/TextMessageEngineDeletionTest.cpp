/*
 * Checks what the text message engine deletes, and in which order, when asked by id, by room, by
 * user or by id range. Most tests store a small tree of messages, make one delete call and compare
 * the recorded event texts with an exact list, so the order of the cascade is tested along with
 * its result. That order is depth first: comments go before the message they hang on, and
 * attachments just before the message that owns them. The later tests write parent links with
 * insertTextMessageAsStored to get nested, looping and very deep trees.
 */
#include "engine/src/TextMessageEngine.h"
#include "engine/tests/MessagesTestFixture.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "test_support/src/LogCapture.h"

namespace engine_test {

namespace {

// Gives each test two users who share two rooms, so that a deletion in m_roomId can be checked
// against a message left in m_otherRoomId.
class TextMessageEngineDeletionTest : public MessagesTestFixture
{
protected:
    void SetUp() override
    {
        m_alice = addUser(QStringLiteral("alice"));
        m_bob = addUser(QStringLiteral("bob"));
        m_roomId = addRoom({ m_alice, m_bob });
        m_otherRoomId = addRoom({ m_alice, m_bob });
    }

    /// How many TextMessageDeleted events each id got, in the order of the ids' first events.
    QMap<qint64, int> deletionCounts(const QStringList& events) const
    {
        QMap<qint64, int> counts;
        const QString prefix = QStringLiteral("TextMessageDeleted ");
        for (const QString& event : events) {
            // Other event types are skipped. The text after the prefix is read as the id, so two
            // events "TextMessageDeleted 7" give the entry 7 -> 2. Text that is not a number would
            // be counted under id 0, because toLongLong() returns 0 when it fails.
            if (event.startsWith(prefix))
                ++counts[event.mid(prefix.size()).toLongLong()];
        }
        return counts;
    }

    qint64 m_alice = 0;
    qint64 m_bob = 0;
    qint64 m_roomId = 0;
    qint64 m_otherRoomId = 0;
};

TEST_F(TextMessageEngineDeletionTest, CommentsWithTheirAttachmentsGoBeforeTheMessage)
{
    // One top-level message with two comments; each comment has one attachment and the top-level
    // message has two. This lets the expected list show both the order between messages and the
    // order of attachments within one message.
    const qint64 topLevelId = addTextMessage(m_alice, m_roomId);
    const qint64 firstCommentId = addTextMessage(m_bob, m_roomId, topLevelId);
    const qint64 secondCommentId = addTextMessage(m_alice, m_roomId, topLevelId);
    const qint64 firstCommentAttachmentId = addAttachment(firstCommentId);
    const qint64 secondCommentAttachmentId = addAttachment(secondCommentId);
    const qint64 firstOwnAttachmentId = addAttachment(topLevelId);
    const qint64 secondOwnAttachmentId = addAttachment(topLevelId);
    // What a listener sees while the cascade runs.
    QStringList seen;
    const auto yesNo
        = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    // The lambda queries the storage while the cascade is still running, so it has to be called
    // directly from the emit. A queued call would run after the cascade and find the top-level
    // message gone in each line. It also captures locals by reference, so no event may reach it
    // once the test body has ended.
    QObject::connect(engine(), &Engine::engineEvent, engine(), [&](const EngineEvent& event) {
        if (event.type() == EngineEventType::TextMessageDeleted) {
            const qint64 id = static_cast<const TextMessageDeletedEngineEvent&>(event)
                                  .m_deletedTextMessage.textMessageId();
            // The two-string arg() fills %2 and %3 in one step, after arg(id) has replaced %1.
            seen.append(
                QStringLiteral("deleted %1, own row gone: %2, top level stored: %3")
                    .arg(id)
                    .arg(yesNo(!textMessageExists(id)), yesNo(textMessageExists(topLevelId))));
        } else if (event.type() == EngineEventType::AttachmentDeleted) {
            const auto& e = static_cast<const AttachmentDeletedEngineEvent&>(event);
            seen.append(QStringLiteral("attachment of %1, message stored: %2")
                            .arg(e.m_textMessageId)
                            .arg(yesNo(textMessageExists(e.m_textMessageId))));
        }
    });
    test_support::LogCapture log;

    textMessages()->deleteTextMessageByTextMessageId(topLevelId);

    // Each comment is finished, attachment first, before the next one starts. The top-level
    // message's own attachments wait until both comments are gone.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("AttachmentDeleted %1 of %2")
                .arg(firstCommentAttachmentId)
                .arg(firstCommentId),
            QStringLiteral("TextMessageDeleted %1").arg(firstCommentId),
            QStringLiteral("AttachmentDeleted %1 of %2")
                .arg(secondCommentAttachmentId)
                .arg(secondCommentId),
            QStringLiteral("TextMessageDeleted %1").arg(secondCommentId),
            QStringLiteral("AttachmentDeleted %1 of %2").arg(firstOwnAttachmentId).arg(topLevelId),
            QStringLiteral("AttachmentDeleted %1 of %2").arg(secondOwnAttachmentId).arg(topLevelId),
            QStringLiteral("TextMessageDeleted %1").arg(topLevelId),
        }));
    // Pins the state at each event: a message row is still stored when its attachments are
    // reported, but already removed when its own deletion is reported. The top-level row outlives
    // all its comments.
    EXPECT_EQ(seen,
        (QStringList {
            QStringLiteral("attachment of %1, message stored: yes").arg(firstCommentId),
            QStringLiteral("deleted %1, own row gone: yes, top level stored: yes")
                .arg(firstCommentId),
            QStringLiteral("attachment of %1, message stored: yes").arg(secondCommentId),
            QStringLiteral("deleted %1, own row gone: yes, top level stored: yes")
                .arg(secondCommentId),
            QStringLiteral("attachment of %1, message stored: yes").arg(topLevelId),
            QStringLiteral("attachment of %1, message stored: yes").arg(topLevelId),
            QStringLiteral("deleted %1, own row gone: yes, top level stored: no").arg(topLevelId),
        }));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
    EXPECT_EQ(textMessages()->textMessageCount(), 0);
    EXPECT_EQ(attachments()->attachmentCount(), 0);
}

TEST_F(TextMessageEngineDeletionTest, TheEventCarriesTheMessageAsItWasStored)
{
    const qint64 textMessageId = addTextMessage(m_alice, m_roomId);
    // Read before the deletion, since the row can't be fetched afterwards to compare with the
    // event.
    const TextMessage stored = textMessages()->findTextMessageByTextMessageId(textMessageId);
    TextMessage deleted;
    // Connected only after the message was added, because the cast below does not check the event
    // type: the deletion must be the only event that arrives from here on.
    QObject::connect(engine(), &Engine::engineEvent, engine(), [&](const EngineEvent& event) {
        deleted = static_cast<const TextMessageDeletedEngineEvent&>(event).m_deletedTextMessage;
    });
    EngineEventRecorder recorder(engine());

    textMessages()->deleteTextMessageByTextMessageId(textMessageId);

    EXPECT_EQ(deleted, stored);
    // A single recorded event also shows that the unchecked cast above met no other event type.
    EXPECT_EQ(recorder.texts(), QStringList { QStringLiteral("TextMessageDeletedEngineEvent[]") });
}

TEST_F(TextMessageEngineDeletionTest, UnknownIdLogsAndDeletesNothing)
{
    addTextMessage(m_alice, m_roomId);
    test_support::LogCapture log;
    // No message here has the id 999, so the call must end with one critical log entry, no event
    // and the stored message untouched.
    textMessages()->deleteTextMessageByTextMessageId(999);
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { quoted(QStringLiteral("TextMessage not found by textMessageId=999.")) });
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_EQ(textMessages()->textMessageCount(), 1);
}

TEST_F(TextMessageEngineDeletionTest, RoomDeletionDeletesEveryMessageOnceAndNoOtherRoom)
{
    // Two top-level messages with one and two comments. A comment belongs to the room and also to
    // its parent's cascade, so it could be reached twice.
    const qint64 first = addTextMessage(m_alice, m_roomId);
    const qint64 firstComment = addTextMessage(m_bob, m_roomId, first);
    const qint64 second = addTextMessage(m_bob, m_roomId);
    const qint64 secondComment = addTextMessage(m_alice, m_roomId, second);
    const qint64 secondCommentAgain = addTextMessage(m_bob, m_roomId, second);
    const qint64 elsewhere = addTextMessage(m_alice, m_otherRoomId);
    test_support::LogCapture log;

    textMessages()->deleteTextMessagesByRoomId(m_roomId);

    const QStringList events = takeEvents();
    // Compares counts rather than a sequence, so this test doesn't fix the order in which a room's
    // messages go.
    EXPECT_EQ(deletionCounts(events),
        (QMap<qint64, int> { { first, 1 }, { firstComment, 1 }, { second, 1 }, { secondComment, 1 },
            { secondCommentAgain, 1 } }));
    // deletionCounts() ignores other event types, so the total is needed to show that nothing but
    // the five deletions was reported.
    EXPECT_EQ(events.size(), 5);
    // The comments that went with their top-level message are skipped, not reported.
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
    EXPECT_TRUE(textMessages()->textMessageIdToLastModifiedMap(m_roomId).isEmpty());
    EXPECT_TRUE(textMessageExists(elsewhere));
}

TEST_F(TextMessageEngineDeletionTest, UserDeletionTakesOtherUsersCommentsAlong)
{
    // The two users comment on each other's messages, so that both directions are covered: a
    // foreign comment under a deleted message, and a deleted comment under a foreign message.
    const qint64 alicesMessage = addTextMessage(m_alice, m_roomId);
    const qint64 bobsComment = addTextMessage(m_bob, m_roomId, alicesMessage);
    const qint64 bobsMessage = addTextMessage(m_bob, m_roomId);
    const qint64 alicesComment = addTextMessage(m_alice, m_roomId, bobsMessage);

    textMessages()->deleteTextMessagesByUserId(m_alice);

    // Bob's comment goes because its parent goes, and it goes first. Alice's comment is deleted on
    // its own and leaves its parent alone, so of four messages only bobsMessage remains.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("TextMessageDeleted %1").arg(bobsComment),
            QStringLiteral("TextMessageDeleted %1").arg(alicesMessage),
            QStringLiteral("TextMessageDeleted %1").arg(alicesComment),
        }));
    EXPECT_TRUE(textMessageExists(bobsMessage));
    EXPECT_EQ(textMessages()->textMessageCount(), 1);
}

TEST_F(TextMessageEngineDeletionTest, IdRangeDeletionTakesCommentsOutsideTheRange)
{
    const qint64 first = addTextMessage(m_alice, m_roomId);
    const qint64 second = addTextMessage(m_alice, m_roomId);
    const qint64 firstsComment = addTextMessage(m_bob, m_roomId, first);

    // Both ends of the range are inclusive: (first, first) still selects first. The comment has
    // another id and lies outside the range, yet it goes with its parent, while second stays.
    textMessages()->deleteTextMessagesByRoomIdAndTextMessageIdRange(
        m_roomId, EntityIdRange(first, first));

    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("TextMessageDeleted %1").arg(firstsComment),
            QStringLiteral("TextMessageDeleted %1").arg(first),
        }));
    EXPECT_TRUE(textMessageExists(second));
}

// Trees that the engine no longer lets anyone build, as a converted or damaged database holds
// them: comments of comments, a message that is its own parent, a loop of parents, a long chain.
TEST_F(TextMessageEngineDeletionTest, StoredCommentsOfCommentsGoDepthFirst)
{
    // The tree is topLevelId with the comments commentId and secondCommentId, and
    // commentOfCommentId below commentId. The only attachment sits on the deepest message, so it
    // must be the first thing deleted.
    const qint64 topLevelId = addTextMessage(m_alice, m_roomId);
    const qint64 commentId = insertTextMessageAsStored(m_bob, m_roomId, topLevelId);
    const qint64 commentOfCommentId = insertTextMessageAsStored(m_alice, m_roomId, commentId);
    const qint64 secondCommentId = insertTextMessageAsStored(m_bob, m_roomId, topLevelId);
    const qint64 attachmentId = addAttachment(commentOfCommentId);

    textMessages()->deleteTextMessageByTextMessageId(topLevelId);

    // The branch below commentId is emptied completely before its sibling secondCommentId is
    // touched; going level by level would give another order.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("AttachmentDeleted %1 of %2").arg(attachmentId).arg(commentOfCommentId),
            QStringLiteral("TextMessageDeleted %1").arg(commentOfCommentId),
            QStringLiteral("TextMessageDeleted %1").arg(commentId),
            QStringLiteral("TextMessageDeleted %1").arg(secondCommentId),
            QStringLiteral("TextMessageDeleted %1").arg(topLevelId),
        }));
    EXPECT_EQ(textMessages()->textMessageCount(), 0);
}

TEST_F(TextMessageEngineDeletionTest, MessageThatIsItsOwnParentIsDeletedOnce)
{
    // The id is fetched before the insert because the row has to name itself as its parent.
    const qint64 textMessageId = storage()->textMessageDao()->nextTextMessageId();
    insertTextMessageAsStored(m_alice, m_roomId, textMessageId, textMessageId);
    test_support::LogCapture log;

    textMessages()->deleteTextMessageByTextMessageId(textMessageId);

    EXPECT_EQ(
        takeEvents(), QStringList { QStringLiteral("TextMessageDeleted %1").arg(textMessageId) });
    // Deleting an id that is no longer stored logs a critical message, as the test with the
    // unknown id shows, so an empty log means the message was not tried a second time.
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
    EXPECT_FALSE(textMessageExists(textMessageId));
}

TEST_F(TextMessageEngineDeletionTest, LoopOfParentsEndsAtTheVisitedSet)
{
    const qint64 a = storage()->textMessageDao()->nextTextMessageId();
    const qint64 b = storage()->textMessageDao()->nextTextMessageId();
    const qint64 c = storage()->textMessageDao()->nextTextMessageId();
    // The third argument is the parent and the fourth the row's own id: a hangs on c, b on a, and
    // c on b. The ids must all be fetched first, since the first row already refers to c.
    insertTextMessageAsStored(m_alice, m_roomId, c, a);
    insertTextMessageAsStored(m_bob, m_roomId, a, b);
    insertTextMessageAsStored(m_alice, m_roomId, b, c);
    test_support::LogCapture log;

    textMessages()->deleteTextMessageByTextMessageId(a);

    // Starting from a, the walk finds b below it and c below b. The child of c is a again, which
    // was already visited, so the walk turns back there and deletes c, b and a.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("TextMessageDeleted %1").arg(c),
            QStringLiteral("TextMessageDeleted %1").arg(b),
            QStringLiteral("TextMessageDeleted %1").arg(a),
        }));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
    EXPECT_EQ(textMessages()->textMessageCount(), 0);
}

TEST_F(TextMessageEngineDeletionTest, LongChainOfParentsIsDeletedWithoutRecursion)
{
    // Deep enough that one stack frame per level would exhaust a thread's stack.
    const int depth = 20000;
    const qint64 rootId = addTextMessage(m_alice, m_roomId);
    qint64 parentId = rootId;
    // Each new message becomes the parent of the next, so the last one lies 20000 levels below the
    // root.
    for (int i = 0; i < depth; ++i)
        parentId = insertTextMessageAsStored(m_bob, m_roomId, parentId);
    EngineTestStack::endPass();
    const qint64 deepestId = parentId;

    textMessages()->deleteTextMessageByTextMessageId(rootId);

    const QStringList events = takeEvents();
    // ASSERT ends the test here on a wrong size, because first() and last() below must not be
    // called on an empty list. The expected size is 20001: the chain plus its root.
    ASSERT_EQ(events.size(), depth + 1);
    // Only the two ends are compared: the deepest comment goes first and the root last.
    EXPECT_EQ(events.first(), QStringLiteral("TextMessageDeleted %1").arg(deepestId));
    EXPECT_EQ(events.last(), QStringLiteral("TextMessageDeleted %1").arg(rootId));
    EXPECT_EQ(textMessages()->textMessageCount(), 0);
}

} // namespace

} // namespace engine_test
