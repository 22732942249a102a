/*
 * Checks creation, update, state change, move, deletion and paging of attachments against a real
 * engine and storage. The fixture stores one user, two rooms and three messages; a test then adds
 * attachments, makes the call under test and looks at three results: the stored fields, the event
 * texts from takeEvents() and the captured log lines. Events pile up until they are taken, so
 * setup that raises its own must be drained before the call under test. Refusals are checked by a
 * critical log line, an empty event list and unchanged storage, and the parameterized suites run
 * one such check over several causes.
 */
#include "engine/src/AttachmentEngine.h"
#include "engine/src/AttachmentDownloadTaskEngine.h"
#include "engine/src/AttachmentUploadTaskEngine.h"
#include "engine/tests/MessagesTestFixture.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPage.h"
#include "storage/src/AttachmentDao.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestNames.h"

#include <QDateTime>

#include <functional>

namespace engine_test {

namespace {

class AttachmentEngineTest : public MessagesTestFixture
{
protected:
    // The order matters: a room is built from its user's id, and a message from the ids of its
    // user and room. The first room gets two messages and the other room one, so that tests can
    // change the message with or without changing the room.
    void SetUp() override
    {
        m_userId = addUser(QStringLiteral("alice"));
        m_roomId = addRoom({ m_userId });
        m_otherRoomId = addRoom({ m_userId });
        m_textMessageId = addTextMessage(m_userId, m_roomId);
        m_otherTextMessageId = addTextMessage(m_userId, m_roomId);
        m_otherRoomTextMessageId = addTextMessage(m_userId, m_otherRoomId);
    }

    // The values differ on purpose from those of a fresh attachment: a state other than Initial, a
    // checksum, a set property and the fixed times 300 (created) and 400 (last modified). An
    // engine that replaced a time with the current one would show up in a comparison of fields.
    Attachment makeAttachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId) const
    {
        return Attachment(attachmentId, textMessageId, roomId,
            AttachmentState::ReadyForDownloadFromServerToClient, QStringLiteral("a.txt"), 42,
            QByteArray("sum"), AttachmentProperties(true), 300, 400);
    }

    /// Every field, for comparing attachments, which have no equality of their own.
    static QString fields(const Attachment& attachment) { return attachment.toString(); }

    qint64 m_userId = 0;
    qint64 m_roomId = 0;
    qint64 m_otherRoomId = 0;
    qint64 m_textMessageId = 0;
    qint64 m_otherTextMessageId = 0;
    qint64 m_otherRoomTextMessageId = 0;
};

// With only a message, a name and a size given, the engine must fill in the rest: the room comes
// from the message, the id and times from the engine, and the checksum and thumbnail flag start
// out unset.
TEST_F(AttachmentEngineTest, CreationByNameAndSizeMakesAFreshInitialAttachment)
{
    // The creation time can't be known in advance, so it is bracketed by two clock readings. Both
    // bounds are inclusive because the calls may fall within the same millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const Attachment attachment
        = attachments()->createAttachment(m_textMessageId, QStringLiteral("photo.jpg"), 1234);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // Stops the test here on a null result, since the getters below would then say nothing useful.
    ASSERT_FALSE(attachment.isNull());
    EXPECT_EQ(attachment.textMessageId(), m_textMessageId);
    EXPECT_EQ(attachment.roomId(), m_roomId);
    EXPECT_EQ(attachment.attachmentState(), AttachmentState::Initial);
    EXPECT_EQ(attachment.fileName(), QStringLiteral("photo.jpg"));
    EXPECT_EQ(attachment.fileSize(), 1234);
    EXPECT_TRUE(attachment.fileChecksum().isEmpty());
    EXPECT_FALSE(attachment.properties().hasThumbnail());
    EXPECT_GE(attachment.createdUtcMillis(), before);
    EXPECT_LE(attachment.createdUtcMillis(), after);
    EXPECT_EQ(attachment.lastModifiedUtcMillis(), attachment.createdUtcMillis());
    // Reads the attachment back, so the returned object is shown to be what was stored and not
    // just a filled-in copy.
    EXPECT_EQ(fields(attachments()->findAttachmentByAttachmentId(attachment.attachmentId())),
        fields(attachment));
    EXPECT_EQ(takeEvents(),
        QStringList {
            QStringLiteral("AttachmentCreated %1 new=true").arg(attachment.attachmentId()) });
}

// A refused creation must not use up an id. If the first attachment gets id 5, the refused one in
// between leaves 6 for the next.
TEST_F(AttachmentEngineTest, CreationForAnUnknownMessageTakesNoId)
{
    const qint64 firstId = addAttachment(m_textMessageId);
    test_support::LogCapture log;

    EXPECT_TRUE(attachments()->createAttachment(999, QStringLiteral("x"), 1).isNull());

    // The expected texts are compared exactly, including the space before the number. Other
    // refusals below use a quoted sentence without that space, so the two forms can't be swapped.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("TextMessage not found by textMessageId= 999") });
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_EQ(addAttachment(m_textMessageId), firstId + 1);
}

/// What a refused attachment is built from.
struct RefusalIds
{
    // Belongs to an attachment that is already stored, so this id is taken and the following one
    // is expected to be free.
    qint64 usedAttachmentId;
    qint64 textMessageId;
    qint64 roomId;
    qint64 otherRoomId;
};

// The cases hold functions instead of finished values because gtest builds the parameters before
// SetUp() has run, when the ids of messages and rooms don't exist yet. The test body calls them
// with the real ids.
struct WholeCreationRefusalCase
{
    // Becomes part of the test's name through the name generator, so it must be unique in the
    // suite and made of letters, digits or underscores.
    const char* name;
    std::function<Attachment(const RefusalIds&)> attachment;
    std::function<QString(const RefusalIds&)> criticalText;
};

// Varies just the three keys and fixes the rest, so a refusal can be traced to a key.
Attachment refusedAttachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId)
{
    return Attachment(attachmentId, textMessageId, roomId, AttachmentState::Initial,
        QStringLiteral("refused"), 1, QByteArray(), AttachmentProperties(), 1, 1);
}

// Adds the parameter through WithParamInterface because the fixture is already a gtest test class;
// TestWithParam would bring in a second Test base.
class AttachmentWholeCreationRefusalTest
    : public AttachmentEngineTest,
      public ::testing::WithParamInterface<WholeCreationRefusalCase>
{
};

TEST_P(AttachmentWholeCreationRefusalTest, RefusesWithOneCriticalLineAndStoresNothing)
{
    // Braced initializers run from left to right, and the first one stores an attachment. The
    // count below is therefore taken after it, and a refused creation must leave that count as it
    // is.
    const RefusalIds ids { addAttachment(m_textMessageId), m_textMessageId, m_roomId,
        m_otherRoomId };
    const qint64 countBefore = attachments()->attachmentCount();
    test_support::LogCapture log;

    attachments()->createAttachment(GetParam().attachment(ids), true);

    // Comparing the whole list also fails on a second critical line, for example when one cause is
    // reported at two levels.
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { GetParam().criticalText(ids) });
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_EQ(attachments()->attachmentCount(), countBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttachmentWholeCreationRefusalTest,
    ::testing::Values(
        WholeCreationRefusalCase { "IdInUse",
            [](const RefusalIds& ids) {
                // Message and room are a valid pair here, so the duplicate id is the one possible
                // cause.
                return refusedAttachment(ids.usedAttachmentId, ids.textMessageId, ids.roomId);
            },
            [](const RefusalIds& ids) {
                return QStringLiteral("Attachment already exists with attachmentId= %1")
                    .arg(ids.usedAttachmentId);
            } },
        WholeCreationRefusalCase { "UnknownMessage",
            [](const RefusalIds& ids) {
                // The free id rules out a duplicate, leaving the missing message 999 as the cause.
                return refusedAttachment(ids.usedAttachmentId + 1, 999, ids.roomId);
            },
            [](const RefusalIds&) {
                return quoted(QStringLiteral("TextMessage not found by textMessageId=999."));
            } },
        WholeCreationRefusalCase { "RoomOtherThanTheMessages",
            [](const RefusalIds& ids) {
                // Id and message are both acceptable, but the message lies in the first room while
                // the attachment claims the other one.
                return refusedAttachment(
                    ids.usedAttachmentId + 1, ids.textMessageId, ids.otherRoomId);
            },
            [](const RefusalIds&) {
                return QStringLiteral("attachment.roomId() != textMessage.roomId()");
            } }),
    test_support::CaseName());

TEST_F(AttachmentEngineTest, WholeCreationStoresAsPassedWithTheGivenFlag)
{
    // An attachment passed whole brings its own id, so the test asks the storage for one instead
    // of letting the engine choose.
    const qint64 id = storage()->attachmentDao()->nextAttachmentId();
    const Attachment attachment = makeAttachment(id, m_textMessageId, m_roomId);
    // The flag is not stored with the attachment; it comes back as new=false in the event.
    attachments()->createAttachment(attachment, false);
    EXPECT_EQ(fields(attachments()->findAttachmentByAttachmentId(id)), fields(attachment));
    EXPECT_EQ(
        takeEvents(), QStringList { QStringLiteral("AttachmentCreated %1 new=false").arg(id) });
}

TEST_F(AttachmentEngineTest, UpdateWithSameKeysStoresAsPassed)
{
    const qint64 id = addAttachment(m_textMessageId);
    const Attachment stored = attachments()->findAttachmentByAttachmentId(id);
    const Attachment changed = makeAttachment(id, m_textMessageId, m_roomId);
    // After the update a lookup gives the new state, so the old one can be seen only through the
    // event and is copied out while the event is delivered.
    Attachment seenOld;
    // Connected after the attachment was added, because the cast below is valid just for update
    // events. A creation or deletion event raised while this is connected would be read as the
    // wrong type.
    QObject::connect(engine(), &Engine::engineEvent, engine(), [&](const EngineEvent& event) {
        seenOld = static_cast<const AttachmentUpdatedEngineEvent&>(event).m_oldAttachment;
    });

    attachments()->updateAttachment(changed);

    EXPECT_EQ(fields(attachments()->findAttachmentByAttachmentId(id)), fields(changed));
    EXPECT_EQ(fields(seenOld), fields(stored));
    EXPECT_EQ(takeEvents(), QStringList { QStringLiteral("AttachmentUpdated %1").arg(id) });
}

// Changing the message through updateAttachment() is handled as a removal and a new creation under
// the same id. That is why the upload and download tasks disappear, unlike with
// moveAttachmentToAnotherTextMessage(), which raises a single update event.
TEST_F(AttachmentEngineTest, UpdateToAnotherMessageIsDeletionThenCreationWithoutTasks)
{
    const qint64 id = addAttachment(m_textMessageId);
    engine()->attachmentUploadTaskEngine()->createAttachmentUploadTask(
        AttachmentUploadTask(id, QStringLiteral("/up"), AttachmentUploadTaskState::Active));
    engine()->attachmentDownloadTaskEngine()->createAttachmentDownloadTask(
        AttachmentDownloadTask(id, QStringLiteral("/down"), AttachmentDownloadTaskState::Paused));
    // Drops the events of the two task creations, which would otherwise come first in the list
    // below.
    takeEvents();
    const Attachment moved = makeAttachment(id, m_otherRoomTextMessageId, m_otherRoomId);

    attachments()->updateAttachment(moved);

    // The deletion names the old message and must come before the creation, since both carry the
    // same id. The extra parentheses keep the commas inside the braces from being taken as
    // separators of macro arguments.
    EXPECT_EQ(takeEvents(),
        (QStringList {
            QStringLiteral("AttachmentDeleted %1 of %2").arg(id).arg(m_textMessageId),
            QStringLiteral("AttachmentCreated %1 new=true").arg(id),
        }));
    EXPECT_EQ(fields(attachments()->findAttachmentByAttachmentId(id)), fields(moved));
    EXPECT_TRUE(engine()
                    ->attachmentUploadTaskEngine()
                    ->findAttachmentUploadTaskByAttachmentId(id)
                    .isNull());
    EXPECT_TRUE(engine()
                    ->attachmentDownloadTaskEngine()
                    ->findAttachmentDownloadTaskByAttachmentId(id)
                    .isNull());
}

// Plain values are enough here: the ids known only at run time are chosen in the test body,
// through the zero and the flag.
struct MoveRefusalCase
{
    const char* name;
    qint64 textMessageId; // 0: the message of the other room
    bool intoOtherRoom;
    const char* criticalText;
};

class AttachmentMoveRefusalTest : public AttachmentEngineTest,
                                  public ::testing::WithParamInterface<MoveRefusalCase>
{
};

// A change of keys deletes first and creates second, so the new keys have to be checked before
// anything is deleted. A refusal found halfway would lose both the attachment and its task.
TEST_P(AttachmentMoveRefusalTest, AChangeOfKeysThatWouldBeRefusedDeletesNothing)
{
    const qint64 id = addAttachment(m_textMessageId);
    engine()->attachmentDownloadTaskEngine()->createAttachmentDownloadTask(
        AttachmentDownloadTask(id, QStringLiteral("/down"), AttachmentDownloadTaskState::Active));
    takeEvents();
    const Attachment stored = attachments()->findAttachmentByAttachmentId(id);
    const MoveRefusalCase& c = GetParam();
    // For the second case, 0 selects the other room's message while the flag keeps the first room,
    // which gives the mismatch. For the first case, 999 is used as it is.
    const qint64 textMessageId = c.textMessageId != 0 ? c.textMessageId : m_otherRoomTextMessageId;
    test_support::LogCapture log;

    attachments()->updateAttachment(
        makeAttachment(id, textMessageId, c.intoOtherRoom ? m_otherRoomId : m_roomId));

    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { QString::fromLatin1(c.criticalText) });
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_EQ(fields(attachments()->findAttachmentByAttachmentId(id)), fields(stored));
    // The task is the telling part: attachment fields could be restored after a failed creation,
    // but the deletion would have taken the task with it.
    EXPECT_FALSE(engine()
                     ->attachmentDownloadTaskEngine()
                     ->findAttachmentDownloadTaskByAttachmentId(id)
                     .isNull());
}

INSTANTIATE_TEST_SUITE_P(Cases, AttachmentMoveRefusalTest,
    ::testing::Values(MoveRefusalCase { "UnknownMessage", 999, false,
                          "\"TextMessage not found by textMessageId=999.\"" },
        MoveRefusalCase {
            "RoomOtherThanTheMessages", 0, false, "attachment.roomId() != textMessage.roomId()" }),
    test_support::CaseName());

// Four operations on an id that isn't stored give four critical lines in call order. The move
// words its line differently from the other three, hence the separate last entry.
TEST_F(AttachmentEngineTest, UnknownAttachmentIsRefusedByUpdateStateChangeAndDeletion)
{
    test_support::LogCapture log;
    attachments()->updateAttachment(makeAttachment(999, m_textMessageId, m_roomId));
    attachments()->updateAttachmentState(999, AttachmentState::Initial);
    attachments()->deleteAttachmentByAttachmentId(999);
    attachments()->moveAttachmentToAnotherTextMessage(999, m_textMessageId);
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("Attachment not found by attachmentId= 999"),
            QStringLiteral("Attachment not found by attachmentId= 999"),
            QStringLiteral("Attachment not found by attachmentId= 999"),
            quoted(QStringLiteral("Attachment not found by attachmentId=999.")) }));
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_EQ(attachments()->attachmentCount(), 0);
}

TEST_F(AttachmentEngineTest, StateChangeStampsTheTimeAndTheSameStateDoesNothing)
{
    const qint64 id = addAttachment(m_textMessageId);
    const Attachment stored = attachments()->findAttachmentByAttachmentId(id);
    {
        // The capture lives in its own scope, so it is gone before the real change is made below.
        test_support::LogCapture log;
        // The attachment is already in this state, so there is no write to announce; the call
        // leaves a debug line and no event.
        attachments()->updateAttachmentState(id, AttachmentState::Initial);
        EXPECT_EQ(log.texts(QtDebugMsg), QStringList { QStringLiteral("Nothing to do") });
        EXPECT_EQ(takeEvents(), QStringList());
    }
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    attachments()->updateAttachmentState(id, AttachmentState::UploadFromClientToServerInProgress);
    const Attachment changed = attachments()->findAttachmentByAttachmentId(id);
    EXPECT_EQ(changed.attachmentState(), AttachmentState::UploadFromClientToServerInProgress);
    EXPECT_GE(changed.lastModifiedUtcMillis(), before);
    // Builds the expected attachment from the old one and takes just the state and the
    // modification time from the new one. A change to some other field makes the two texts differ.
    EXPECT_EQ(
        Attachment(stored.attachmentId(), stored.textMessageId(), stored.roomId(),
            changed.attachmentState(), stored.fileName(), stored.fileSize(), stored.fileChecksum(),
            stored.properties(), stored.createdUtcMillis(), changed.lastModifiedUtcMillis())
            .toString(),
        changed.toString());
    EXPECT_EQ(takeEvents(), QStringList { QStringLiteral("AttachmentUpdated %1").arg(id) });
}

// The new attachment is passed first and the known one second, yet the known one is handled first
// because its id is lower. With ids 5 and 6 passed as 6, 5, the events come for 5, then 6.
TEST_F(AttachmentEngineTest, SetCreatesAndUpdatesInAscendingIdOrder)
{
    const qint64 knownId = addAttachment(m_textMessageId);
    const qint64 newId = storage()->attachmentDao()->nextAttachmentId();
    attachments()->createOrUpdateAttachments(
        AttachmentSet(QList<Attachment> { makeAttachment(newId, m_otherTextMessageId, m_roomId),
            makeAttachment(knownId, m_textMessageId, m_roomId) }));
    // An id already stored leads to an update, an unknown one to a creation with new=false, as the
    // set carries no flag of its own.
    EXPECT_EQ(takeEvents(),
        (QStringList { QStringLiteral("AttachmentUpdated %1").arg(knownId),
            QStringLiteral("AttachmentCreated %1 new=false").arg(newId) }));
    EXPECT_EQ(fields(attachments()->findAttachmentByAttachmentId(newId)),
        fields(makeAttachment(newId, m_otherTextMessageId, m_roomId)));
}

TEST_F(AttachmentEngineTest, DeletionRemovesTheTasksAndNamesTheMessage)
{
    const qint64 id = addAttachment(m_textMessageId);
    engine()->attachmentUploadTaskEngine()->createAttachmentUploadTask(
        AttachmentUploadTask(id, QStringLiteral("/up"), AttachmentUploadTaskState::Paused));
    takeEvents();
    // Created after the setup, so it records just what the deletion raises. It is a second view on
    // the same events, beside takeEvents().
    EngineEventRecorder recorder(engine());

    attachments()->deleteAttachmentByAttachmentId(id);

    // The task goes silently with its attachment.
    EXPECT_EQ(takeEvents(),
        QStringList { QStringLiteral("AttachmentDeleted %1 of %2").arg(id).arg(m_textMessageId) });
    // This text form shows no fields between the brackets, so the message id can be checked only
    // through the event text above.
    EXPECT_EQ(recorder.texts(), QStringList { QStringLiteral("AttachmentDeletedEngineEvent[]") });
    EXPECT_FALSE(attachmentExists(id));
    EXPECT_TRUE(engine()->attachmentUploadTaskEngine()->attachmentUploadTasks().isEmpty());
}

// Both ends of the range are included: first and second go. The third belongs to the same message
// as the first and stays, which shows that the id decides and not the message.
TEST_F(AttachmentEngineTest, RangeDeletionKeepsTheRoomsOtherAttachments)
{
    const qint64 first = addAttachment(m_textMessageId);
    const qint64 second = addAttachment(m_otherTextMessageId);
    const qint64 third = addAttachment(m_textMessageId);
    const qint64 elsewhere = addAttachment(m_otherRoomTextMessageId);

    attachments()->deleteAttachmentsByRoomIdAndAttachmentIdRange(
        m_roomId, EntityIdRange(first, second));

    EXPECT_EQ(takeEvents(),
        (QStringList { QStringLiteral("AttachmentDeleted %1 of %2").arg(first).arg(m_textMessageId),
            QStringLiteral("AttachmentDeleted %1 of %2").arg(second).arg(m_otherTextMessageId) }));
    EXPECT_TRUE(attachmentExists(third));
    EXPECT_TRUE(attachmentExists(elsewhere));
}

// The caller gives a message and no room; the engine takes the room from the message. The id, file
// name and creation time stay, the modification time is renewed, and listeners get one update
// event.
TEST_F(AttachmentEngineTest, MoveToAMessageOfAnotherRoomTakesTheRoomAlong)
{
    const qint64 id = addAttachment(m_textMessageId);
    const Attachment stored = attachments()->findAttachmentByAttachmentId(id);
    Attachment seenOld;
    QObject::connect(engine(), &Engine::engineEvent, engine(), [&](const EngineEvent& event) {
        // The cast holds for the whole test: the first move raises an update event, and the
        // refused one at the end raises none.
        seenOld = static_cast<const AttachmentUpdatedEngineEvent&>(event).m_oldAttachment;
    });
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    attachments()->moveAttachmentToAnotherTextMessage(id, m_otherRoomTextMessageId);

    const Attachment moved = attachments()->findAttachmentByAttachmentId(id);
    EXPECT_EQ(moved.textMessageId(), m_otherRoomTextMessageId);
    EXPECT_EQ(moved.roomId(), m_otherRoomId);
    EXPECT_EQ(moved.fileName(), stored.fileName());
    EXPECT_EQ(moved.createdUtcMillis(), stored.createdUtcMillis());
    EXPECT_GE(moved.lastModifiedUtcMillis(), before);
    EXPECT_EQ(fields(seenOld), fields(stored));
    EXPECT_EQ(takeEvents(), QStringList { QStringLiteral("AttachmentUpdated %1").arg(id) });
    // Looks the attachment up by its new message too, so that a lookup by message agrees with the
    // one by id.
    EXPECT_EQ(attachments()->attachmentsByTextMessageId(m_otherRoomTextMessageId).attachmentIds(),
        FlatSet<qint64>({ id }));

    test_support::LogCapture log;
    attachments()->moveAttachmentToAnotherTextMessage(id, 999);
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { quoted(QStringLiteral("TextMessage not found by textMessageId=999.")) });
    EXPECT_EQ(takeEvents(), QStringList());
}

// With a page size of 2, three attachments make two pages: the first spans the first and second
// id, the last holds the third alone. A room without attachments gives no pages at all, not one
// empty page.
TEST_F(AttachmentEngineTest, PagesAndMapsOfARoom)
{
    EXPECT_TRUE(attachments()->paginateAttachmentsByRoomId(m_roomId, 2).isEmpty());
    const qint64 first = addAttachment(m_textMessageId);
    const qint64 second = addAttachment(m_otherTextMessageId);
    const qint64 third = addAttachment(m_textMessageId);
    // Lies in the other room, so it must be missing from the pages and maps below but counted in
    // the total of 4.
    addAttachment(m_otherRoomTextMessageId);

    const QList<EntityPage> pages = attachments()->paginateAttachmentsByRoomId(m_roomId, 2);
    // Stops the test if the number is wrong, because at(1) below needs a second page.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0).minEntityId(), first);
    EXPECT_EQ(pages.at(0).maxEntityId(), second);
    EXPECT_EQ(pages.at(1).minEntityId(), third);
    EXPECT_EQ(attachments()->attachmentIdToLastModifiedMap(m_roomId).entityIds(),
        FlatSet<qint64>({ first, second, third }));
    EXPECT_EQ(attachments()
                  ->attachmentIdToLastModifiedMap(m_roomId, EntityIdRange(second, third))
                  .entityIds(),
        FlatSet<qint64>({ second, third }));
    // The unknown id 999 is left out of the result without an error.
    EXPECT_EQ(attachments()->attachmentsByAttachmentIds({ first, third, 999 }).attachmentIds(),
        FlatSet<qint64>({ first, third }));
    // The expected value is asked from the storage with the same arguments, so the test fixes that
    // the engine passes it on unchanged, not how it is computed.
    EXPECT_EQ(attachments()->attachmentsSummaryChecksum(m_roomId, 2),
        storage()->attachmentDao()->attachmentSummaryChecksum(m_roomId, 2));
    EXPECT_EQ(attachments()->attachmentCount(), 4);
}

} // namespace

} // namespace engine_test
