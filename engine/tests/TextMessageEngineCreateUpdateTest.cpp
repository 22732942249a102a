/*
 * Checks how the engine creates, updates and moves text messages, one at a time or as a set, and
 * which messages it refuses. Most tests build a small World of rooms and messages, make one call,
 * and compare the complete ordered list from takeEvents(), the captured log lines and the stored
 * messages. Changing only the content updates a message in place, whereas changing its room or
 * parent deletes it with its comments and attachments and stores it anew. Refusals are
 * table-driven, and each must leave messages and attachments as they were.
 */
#include "engine/src/EngineError.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/tests/MessagesTestFixture.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestNames.h"

#include <QDateTime>

#include <functional>

namespace engine_test {

namespace {

/// Two rooms of one author, with a top-level message and a comment in the first room and a
/// top-level message in the second.
struct World
{
    qint64 userId = 0;
    qint64 roomId = 0;
    qint64 otherRoomId = 0;
    // Has the comment below it, so moving or deleting this message affects both.
    qint64 topLevelId = 0;
    qint64 commentId = 0;
    // Exists to be a parent that is valid in itself but lies in the wrong room.
    qint64 otherRoomTopLevelId = 0;
};

class TextMessageEngineCreateUpdateTest : public MessagesTestFixture
{
protected:
    // The order is fixed by the ids: the user is needed for the rooms, the rooms for the messages,
    // and the top-level message for its comment.
    World makeWorld()
    {
        World world;
        world.userId = addUser(QStringLiteral("alice"));
        world.roomId = addRoom({ world.userId });
        world.otherRoomId = addRoom({ world.userId });
        world.topLevelId = addTextMessage(world.userId, world.roomId);
        // The third argument is the parent; the calls without it create top-level messages.
        world.commentId = addTextMessage(world.userId, world.roomId, world.topLevelId);
        world.otherRoomTopLevelId = addTextMessage(world.userId, world.otherRoomId);
        return world;
    }
};

// Creation from single fields sets the times itself. One moment is used for created, last
// modified, last edited and the author's read time, whatever the passed properties contain.
TEST_F(TextMessageEngineCreateUpdateTest, CreationByFieldsStampsTheMessageAndAnnouncesIt)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 roomId = addRoom({ alice, bob });
    TextMessageProperties properties;
    // This time and the read entry for bob are bait: the checks below expect both to be dropped in
    // favour of the moment of creation.
    properties.setLastEditedUtcMillis(7);
    properties.textMessageReadTimestamps().insert(bob, 8);
    EngineEventRecorder recorder(engine());

    // Together with the time taken after the call, this brackets the stamp, whose exact value the
    // test cannot know.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const qint64 textMessageId = textMessages()->createTextMessage(alice, roomId, 0,
        TextMessageType::Issue, TextMarkupType::TextMarkdown, QStringLiteral("hello"), properties);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const TextMessage stored = textMessages()->findTextMessageByTextMessageId(textMessageId);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.userId(), alice);
    EXPECT_EQ(stored.roomId(), roomId);
    EXPECT_EQ(stored.textMessageType(), TextMessageType::Issue);
    EXPECT_EQ(stored.textMarkupType(), TextMarkupType::TextMarkdown);
    EXPECT_EQ(stored.text(), QStringLiteral("hello"));
    // Once shown to lie within the bracket, the stored created time serves as the exact expected
    // value for the other stamps.
    const qint64 now = stored.createdUtcMillis();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_EQ(stored.lastModifiedUtcMillis(), now);
    EXPECT_EQ(stored.properties().lastEditedUtcMillis(), now);
    // Alice has read her own message by writing it. Bob's passed entry must be gone although he is
    // in the room.
    TextMessageReadTimestamps onlyTheAuthor;
    onlyTheAuthor.insert(alice, now);
    EXPECT_EQ(stored.properties().textMessageReadTimestamps(), onlyTheAuthor);

    EXPECT_EQ(takeEvents(),
        QStringList { QStringLiteral("TextMessagesCreated {%1} new=true").arg(textMessageId) });
    ASSERT_EQ(recorder.count(), 1);
    // Only the start and the end of the text are compared; the part between them describes the
    // message itself.
    EXPECT_TRUE(recorder.texts().at(0).contains(
        QStringLiteral("TextMessagesCreatedEngineEvent[m_textMessages=")));
    EXPECT_TRUE(recorder.texts().at(0).endsWith(QStringLiteral(", m_isNewlyCreated=true]")));
}

TEST_F(TextMessageEngineCreateUpdateTest, CommentUnderTopLevelMessageOfItsRoomIsStored)
{
    const World world = makeWorld();
    // A valid parent is a top-level message in the same room. The refusal cases further down each
    // break one part of this rule.
    const qint64 textMessageId = textMessages()->createTextMessage(world.userId, world.roomId,
        world.topLevelId, TextMessageType::Regular, TextMarkupType::TextPlain,
        QStringLiteral("reply"), TextMessageProperties());
    EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(textMessageId).parentTextMessageId(),
        world.topLevelId);
    EXPECT_EQ(takeEvents(),
        QStringList { QStringLiteral("TextMessagesCreated {%1} new=true").arg(textMessageId) });
}

// The ids are functions of the World, because the table is built before any test has created its
// users, rooms and messages.
struct CreationRefusalCase
{
    const char* name;
    std::function<qint64(const World&)> userId;
    std::function<qint64(const World&)> roomId;
    std::function<qint64(const World&)> parentTextMessageId;
    // The complete critical line, not a fragment, as the test compares whole lists of lines.
    std::function<QString(const World&)> criticalText;
};

class TextMessageCreationRefusalTest : public TextMessageEngineCreateUpdateTest,
                                       public ::testing::WithParamInterface<CreationRefusalCase>
{
};

// Sends the same invalid message through three entry points: single fields, a whole message and a
// set. Each must log the same critical line, store nothing and send no event.
TEST_P(TextMessageCreationRefusalTest, RefusesWithOneCriticalLineAndStoresNothing)
{
    const World world = makeWorld();
    const CreationRefusalCase& c = GetParam();
    const qint64 countBefore = textMessages()->textMessageCount();

    // By fields: an id is taken all the same and handed back with nothing under it.
    {
        test_support::LogCapture log;
        // Asking for the next id uses it up, so the creation must get the one after it. If this
        // call returns 6, the refused creation hands back 7, and the engine's next id below is 8.
        const qint64 expectedId = storage()->textMessageDao()->nextTextMessageId() + 1;
        const qint64 textMessageId = textMessages()->createTextMessage(c.userId(world),
            c.roomId(world), c.parentTextMessageId(world), TextMessageType::Regular,
            TextMarkupType::TextPlain, QStringLiteral("x"), TextMessageProperties());
        // The caller gets an ordinary looking id even on refusal, so the id alone does not tell
        // whether the message was stored.
        EXPECT_EQ(textMessageId, expectedId);
        EXPECT_FALSE(textMessageExists(textMessageId));
        EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { c.criticalText(world) });
        EXPECT_EQ(
            log.texts(QtDebugMsg), QStringList { QStringLiteral("doCreateTextMessage failed") });
        EXPECT_EQ(textMessages()->nextTextMessageId(), textMessageId + 1);
    }
    // As a whole message.
    {
        // Each block has its own capture, so the expected list holds exactly one critical line and
        // not those of the earlier blocks.
        test_support::LogCapture log;
        // The whole-message form does not choose an id, so a fresh one is taken first; otherwise
        // the message could be refused for an id in use.
        const qint64 textMessageId = textMessages()->nextTextMessageId();
        textMessages()->createTextMessage(makeTextMessage(
            textMessageId, c.userId(world), c.roomId(world), c.parentTextMessageId(world)));
        EXPECT_FALSE(textMessageExists(textMessageId));
        EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { c.criticalText(world) });
    }
    // In a set.
    {
        test_support::LogCapture log;
        const qint64 textMessageId = textMessages()->nextTextMessageId();
        textMessages()->createOrUpdateTextMessages(TextMessageSet(makeTextMessage(
            textMessageId, c.userId(world), c.roomId(world), c.parentTextMessageId(world))));
        EXPECT_FALSE(textMessageExists(textMessageId));
        EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { c.criticalText(world) });
    }
    // Checked after all three attempts, together with the events: none of them may have left
    // anything behind.
    EXPECT_EQ(textMessages()->textMessageCount(), countBefore);
    EXPECT_EQ(takeEvents(), QStringList());
}

// In each case just one of author, room and parent is wrong. 999 stands for an id that the small
// World does not contain, and parent 0 means a top-level message.
INSTANTIATE_TEST_SUITE_P(Cases, TextMessageCreationRefusalTest,
    ::testing::Values(
        CreationRefusalCase { "UnknownAuthor", [](const World&) { return qint64(999); },
            [](const World& w) { return w.roomId; }, [](const World&) { return qint64(0); },
            [](const World&) { return quoted(EngineError::msgUserNotFoundByUserId(999)); } },
        CreationRefusalCase { "UnknownRoom", [](const World& w) { return w.userId; },
            [](const World&) { return qint64(999); }, [](const World&) { return qint64(0); },
            [](const World&) { return quoted(QStringLiteral("Room not found by roomId=999.")); } },
        CreationRefusalCase { "MissingParent", [](const World& w) { return w.userId; },
            [](const World& w) { return w.roomId; }, [](const World&) { return qint64(999); },
            [](const World&) {
                return quoted(QStringLiteral("TextMessage not found by textMessageId=999."));
            } },
        CreationRefusalCase { "ParentInAnotherRoom", [](const World& w) { return w.userId; },
            [](const World& w) { return w.roomId; },
            [](const World& w) { return w.otherRoomTopLevelId; },
            [](const World& w) {
                // This text is expected without the quotes that quoted() puts around the others.
                return QStringLiteral("Parent TextMessage is in another room: %1")
                    .arg(w.otherRoomTopLevelId);
            } },
        CreationRefusalCase { "ParentIsAComment", [](const World& w) { return w.userId; },
            [](const World& w) { return w.roomId; }, [](const World& w) { return w.commentId; },
            [](const World& w) {
                // Comments cannot be nested: the parent exists and is in the right room, but is a
                // comment itself.
                return quoted(QStringLiteral("Top level TextMessage expected by textMessageId=%1.")
                                  .arg(w.commentId));
            } }),
    test_support::CaseName());

TEST_F(TextMessageEngineCreateUpdateTest, CreationUnderAnIdInUseChangesNothing)
{
    const World world = makeWorld();
    const TextMessage stored = textMessages()->findTextMessageByTextMessageId(world.topLevelId);
    test_support::LogCapture log;

    // The message names the other room, so an overwrite of the stored one would show in the
    // comparison below.
    textMessages()->createTextMessage(
        makeTextMessage(world.topLevelId, world.userId, world.otherRoomId, 0, 1));

    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { quoted(QStringLiteral("TextMessage already exists with textMessageId=%1.")
                                 .arg(world.topLevelId)) });
    // The same debug line as for the other failed creations, since an id in use is refused in the
    // same step.
    EXPECT_EQ(log.texts(QtDebugMsg), QStringList { QStringLiteral("doCreateTextMessage failed") });
    EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(world.topLevelId), stored);
    EXPECT_EQ(takeEvents(), QStringList());
}

// The id, author, room and parent stay the same, so the message is updated in place and nothing is
// deleted.
TEST_F(TextMessageEngineCreateUpdateTest, UpdateWithSameKeysStoresEveryColumnAsPassed)
{
    const World world = makeWorld();
    const TextMessage old = textMessages()->findTextMessageByTextMessageId(world.commentId);
    TextMessageProperties properties = old.properties();
    properties.setLastEditedUtcMillis(77);
    // Type, markup, text, properties and both times all differ from the stored message. The engine
    // must keep 123 and 456 as given, unlike creation from single fields, which sets the current
    // time.
    const TextMessage changed(old.textMessageId(), old.userId(), old.roomId(),
        old.parentTextMessageId(), TextMessageType::Meeting, TextMarkupType::TextHtml,
        QStringLiteral("<b>new</b>"), properties, 123, 456);
    TextMessage seenNew;
    TextMessage seenOld;
    QObject::connect(engine(), &Engine::engineEvent, engine(), [&](const EngineEvent& event) {
        // The cast relies on the update being the only event this call sends; the list from
        // takeEvents() below confirms that.
        const auto& e = static_cast<const TextMessagesUpdatedEngineEvent&>(event);
        seenNew = e.m_textMessages.at(0);
        seenOld = e.m_oldTextMessages.at(0);
        // Listeners see the new state.
        EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(world.commentId), changed);
    });

    textMessages()->updateTextMessage(changed);

    EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(world.commentId), changed);
    // The event carries both states, and the first and second id lists name the same message.
    EXPECT_EQ(takeEvents(),
        QStringList { QStringLiteral("TextMessagesUpdated {%1} old={%1}").arg(world.commentId) });
    EXPECT_EQ(seenNew, changed);
    EXPECT_EQ(seenOld, old);
}

TEST_F(TextMessageEngineCreateUpdateTest, UpdateOfUnknownMessageChangesNothing)
{
    const World world = makeWorld();
    test_support::LogCapture log;
    // An update does not create a missing message; only the set form accepts both new and known
    // ones.
    textMessages()->updateTextMessage(makeTextMessage(999, world.userId, world.roomId));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { quoted(QStringLiteral("TextMessage not found by textMessageId=999.")) });
    EXPECT_FALSE(textMessageExists(999));
    EXPECT_EQ(takeEvents(), QStringList());
}

// A move is carried out as a deletion of the whole discussion followed by storing the message
// under its old id. Comments are not taken along to the new room.
TEST_F(TextMessageEngineCreateUpdateTest, MoveToAnotherRoomDeletesTheDiscussionFirst)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 roomId = addRoom({ alice, bob });
    const qint64 otherRoomId = addRoom({ alice });
    const qint64 topLevelId = addTextMessage(alice, roomId);
    const qint64 firstCommentId = addTextMessage(bob, roomId, topLevelId);
    const qint64 secondCommentId = addTextMessage(alice, roomId, topLevelId);
    const qint64 firstCommentAttachmentId = addAttachment(firstCommentId);
    const qint64 secondCommentAttachmentId = addAttachment(secondCommentId);
    // Every message of the discussion has an attachment, so the event list shows where each one is
    // deleted.
    const qint64 ownAttachmentId = addAttachment(topLevelId);
    const TextMessage old = textMessages()->findTextMessageByTextMessageId(topLevelId);
    // Keeps the id and the author and changes the room, which is enough to make this a move.
    const TextMessage moved = makeTextMessage(topLevelId, alice, otherRoomId, 0, 9000);
    TextMessage seenOld;
    QObject::connect(engine(), &Engine::engineEvent, engine(), [&](const EngineEvent& event) {
        // The type has to be checked here, because the deletions arrive through the same signal
        // before the update does.
        if (event.type() == EngineEventType::TextMessagesUpdated)
            seenOld
                = static_cast<const TextMessagesUpdatedEngineEvent&>(event).m_oldTextMessages.at(0);
    });
    test_support::LogCapture log;

    textMessages()->updateTextMessage(moved);

    // The order runs from the inside out: the attachment before its message, and the comments
    // before their top-level message. The update comes last, when the discussion is already gone,
    // so listeners must be ready to see a deletion and then an update for the same id.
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
            QStringLiteral("AttachmentDeleted %1 of %2").arg(ownAttachmentId).arg(topLevelId),
            QStringLiteral("TextMessageDeleted %1").arg(topLevelId),
            QStringLiteral("TextMessagesUpdated {%1} old={%1}").arg(topLevelId),
        }));
    // A move is allowed but leaves a warning; only refusals log a critical line.
    EXPECT_EQ(log.texts(QtWarningMsg),
        QStringList { QStringLiteral("TextMessage database keys or parent changed") });
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
    EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(topLevelId), moved);
    EXPECT_EQ(seenOld, old);
    // The old state still names the first room, although the message had been deleted by the time
    // the event was sent.
    EXPECT_EQ(seenOld.roomId(), roomId);
    EXPECT_FALSE(textMessageExists(firstCommentId));
    EXPECT_FALSE(textMessageExists(secondCommentId));
    // The moved message loses its own attachment as well, not just those of its comments.
    EXPECT_EQ(attachments()->attachmentCount(), 0);
}

TEST_F(TextMessageEngineCreateUpdateTest, MoveOfACommentToAnotherDiscussion)
{
    const World world = makeWorld();
    const qint64 secondTopLevelId = addTextMessage(world.userId, world.roomId);
    const qint64 attachmentId = addAttachment(world.commentId);
    // The room stays the same and only the parent changes, which is still treated as a move.
    const TextMessage moved
        = makeTextMessage(world.commentId, world.userId, world.roomId, secondTopLevelId);

    textMessages()->updateTextMessage(moved);

    // Only the comment and its attachment are deleted; the discussion it leaves keeps its
    // top-level message, and no event mentions it.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("AttachmentDeleted %1 of %2").arg(attachmentId).arg(world.commentId),
            QStringLiteral("TextMessageDeleted %1").arg(world.commentId),
            QStringLiteral("TextMessagesUpdated {%1} old={%1}").arg(world.commentId),
        }));
    // The comment must be listed under its new parent and no longer under the old one, so both
    // discussions are checked.
    EXPECT_EQ(textMessages()->discussionTextMessageIdsByTopLevelTextMessageId(secondTopLevelId),
        FlatSet<qint64>({ world.commentId }));
    EXPECT_TRUE(textMessages()
                    ->discussionTextMessageIdsByTopLevelTextMessageId(world.topLevelId)
                    .isEmpty());
}

// Like the creation cases, but starting from a stored message, so a refusal has something to lose.
struct KeyChangeRefusalCase
{
    const char* name;
    /// The stored top-level message of the world with one key changed.
    std::function<TextMessage(const World&)> changed;
    std::function<QString(const World&)> criticalText;
};

class TextMessageKeyChangeRefusalTest : public TextMessageEngineCreateUpdateTest,
                                        public ::testing::WithParamInterface<KeyChangeRefusalCase>
{
};

// A move deletes before it stores, so the new keys have to be checked before the first deletion.
// If that order were reversed, a refused move would destroy the discussion.
TEST_P(TextMessageKeyChangeRefusalTest, NothingIsDeletedWhenTheNewKeysAreRefused)
{
    const World world = makeWorld();
    // The two attachments serve as witnesses: a deletion that began too early would take at least
    // one of them.
    const qint64 commentAttachmentId = addAttachment(world.commentId);
    const qint64 ownAttachmentId = addAttachment(world.topLevelId);
    const TextMessage stored = textMessages()->findTextMessageByTextMessageId(world.topLevelId);
    const TextMessage changed = GetParam().changed(world);
    const QString criticalText = GetParam().criticalText(world);

    // Both entry points run on the same World. This works because a refusal changes nothing, so
    // the second round starts from the same state as the first.
    for (const bool asSet : { false, true }) {
        SCOPED_TRACE(asSet ? "createOrUpdateTextMessages" : "updateTextMessage");
        test_support::LogCapture log;
        if (asSet)
            textMessages()->createOrUpdateTextMessages(TextMessageSet(changed));
        else
            textMessages()->updateTextMessage(changed);
        EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { criticalText });
        // No warning about changed keys either: the refusal comes before the move is reported.
        EXPECT_EQ(log.texts(QtWarningMsg), QStringList());
        EXPECT_EQ(takeEvents(), QStringList());
        EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(world.topLevelId), stored);
        EXPECT_TRUE(textMessageExists(world.commentId));
        EXPECT_TRUE(attachmentExists(commentAttachmentId));
        EXPECT_TRUE(attachmentExists(ownAttachmentId));
    }
}

// Every case starts from the World's top-level message, with its comment and attachments in place.
INSTANTIATE_TEST_SUITE_P(Cases, TextMessageKeyChangeRefusalTest,
    ::testing::Values(
        KeyChangeRefusalCase { "UnknownRoom",
            [](const World& w) { return makeTextMessage(w.topLevelId, w.userId, 999); },
            [](const World&) { return quoted(QStringLiteral("Room not found by roomId=999.")); } },
        KeyChangeRefusalCase { "UnknownAuthor",
            [](const World& w) { return makeTextMessage(w.topLevelId, 999, w.roomId); },
            [](const World&) { return quoted(QStringLiteral("User not found by userId=999.")); } },
        KeyChangeRefusalCase { "MissingParent",
            [](const World& w) { return makeTextMessage(w.topLevelId, w.userId, w.roomId, 999); },
            [](const World&) {
                return quoted(QStringLiteral("TextMessage not found by textMessageId=999."));
            } },
        KeyChangeRefusalCase { "ParentInAnotherRoom",
            [](const World& w) {
                // The message stays in its room but would hang under one from the other room.
                return makeTextMessage(w.topLevelId, w.userId, w.roomId, w.otherRoomTopLevelId);
            },
            [](const World& w) {
                return QStringLiteral("Parent TextMessage is in another room: %1")
                    .arg(w.otherRoomTopLevelId);
            } },
        // Its own comment would be deleted with it before the creation.
        KeyChangeRefusalCase { "ParentIsItsOwnComment",
            [](const World& w) {
                // At the time of the check the comment still exists, so the refusal is worded as
                // for any parent that is not top-level.
                return makeTextMessage(w.topLevelId, w.userId, w.roomId, w.commentId);
            },
            [](const World& w) {
                return quoted(QStringLiteral("Top level TextMessage expected by textMessageId=%1.")
                                  .arg(w.commentId));
            } },
        KeyChangeRefusalCase { "ParentIsItself",
            [](const World& w) {
                // Needs a rule of its own: the message exists, is top-level and lies in the right
                // room, so the other parent checks would let it pass, although the move would
                // delete it first.
                return makeTextMessage(w.topLevelId, w.userId, w.roomId, w.topLevelId);
            },
            [](const World& w) {
                return QStringLiteral("TextMessage cannot be its own parent: %1").arg(w.topLevelId);
            } }),
    test_support::CaseName());

TEST_F(TextMessageEngineCreateUpdateTest, SetCreatesNewAndUpdatesKnownMessagesInTwoEvents)
{
    const World world = makeWorld();
    const qint64 newId = textMessages()->nextTextMessageId();
    // Only the text is changed, so this message counts as an update and not as a move.
    TextMessage changed = textMessages()->findTextMessageByTextMessageId(world.topLevelId);
    changed.setText(QStringLiteral("changed"));
    const TextMessage created = makeTextMessage(newId, world.userId, world.otherRoomId);

    textMessages()->createOrUpdateTextMessages(
        TextMessageSet(QList<TextMessage> { changed, created }));

    // The created messages are announced before the updated ones, even though the changed message
    // was listed first. Here new is false, unlike for creation from single fields.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("TextMessagesCreated {%1} new=false").arg(newId),
            QStringLiteral("TextMessagesUpdated {%1} old={%1}").arg(world.topLevelId),
        }));
    EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(newId), created);
    EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(world.topLevelId), changed);
}

TEST_F(TextMessageEngineCreateUpdateTest, SetMovesAMessageByDeletionThenCreation)
{
    const World world = makeWorld();
    // The World's comment hangs under this message, so the move has to delete it as well.
    const TextMessage moved = makeTextMessage(world.topLevelId, world.userId, world.otherRoomId);
    test_support::LogCapture log;

    textMessages()->createOrUpdateTextMessages(TextMessageSet(moved));

    // A set announces the moved message as created and sends no update event, whereas
    // updateTextMessage() ends the same kind of move with TextMessagesUpdated.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("TextMessageDeleted %1").arg(world.commentId),
            QStringLiteral("TextMessageDeleted %1").arg(world.topLevelId),
            QStringLiteral("TextMessagesCreated {%1} new=false").arg(world.topLevelId),
        }));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
    EXPECT_EQ(textMessages()->findTextMessageByTextMessageId(world.topLevelId), moved);
}

TEST_F(TextMessageEngineCreateUpdateTest, SetLeavesOutARefusedMessageAndGoesOn)
{
    const World world = makeWorld();
    const qint64 goodId = textMessages()->nextTextMessageId();
    // Each call hands out another id, so the refused message cannot collide with the good one.
    const qint64 badId = textMessages()->nextTextMessageId();
    TextMessage changed = textMessages()->findTextMessageByTextMessageId(world.commentId);
    changed.setText(QStringLiteral("changed"));
    test_support::LogCapture log;

    // One new message, one with an unknown author and one changed message: the refusal must stop
    // neither the creation nor the update.
    textMessages()->createOrUpdateTextMessages(
        TextMessageSet(QList<TextMessage> { makeTextMessage(goodId, world.userId, world.roomId),
            makeTextMessage(badId, 999, world.roomId), changed }));

    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { quoted(QStringLiteral("User not found by userId=999.")) });
    // The refused id appears in neither event, so listeners hear only about messages that were
    // stored.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("TextMessagesCreated {%1} new=false").arg(goodId),
            QStringLiteral("TextMessagesUpdated {%1} old={%1}").arg(world.commentId),
        }));
    EXPECT_FALSE(textMessageExists(badId));
}

TEST_F(TextMessageEngineCreateUpdateTest, EmptySetDoesNothing)
{
    // Gives the engine some messages, so that an empty set wrongly touching existing ones could
    // show up in the events.
    makeWorld();
    test_support::LogCapture log;
    textMessages()->createOrUpdateTextMessages(TextMessageSet());
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_EQ(log.texts(), QStringList());
}

} // namespace

} // namespace engine_test
