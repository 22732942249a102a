/*
 * Tests how the user engine creates, updates, finds and deletes users, and what it announces while
 * doing so. Most tests act through the engine, record its events and compare them with what the
 * engine and, for sessions, the database then hold. Deletion gets the most attention, since it
 * reaches into rooms, messages, attachments, uploads, pictures and sessions, and its events must
 * come in a fixed order with the user last. A user set to DeletionInProgress goes the same way,
 * but only after a delay, so that test needs a running event loop.
 */
#include "engine/src/UserEngine.h"

#include "engine/src/AttachmentUploadTaskEngine.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/UserDeletedEngineEvent.h"
#include "engine/src/UserPictureEngine.h"
#include "engine/src/UserSessionSnapshotEngine.h"
#include "engine/src/UserUpdatedEngineEvent.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "model/users_rooms/src/UserSessionSnapshotProperties.h"
#include "model/users_rooms/src/UserSet.h"
#include "storage/src/UserSessionSnapshotDao.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

namespace engine_test {
namespace {

using test_support::LogCapture;

class UserEngineTest : public UsersRoomsTestFixture
{
protected:
    UserEngine* users() const { return engine()->userEngine(); }

    // Also moves the last-modified time on by one, so the result differs from the original even
    // when the status is the same.
    static User withStatus(const User& user, UserStatus::Value status)
    {
        return User(user.userId(), user.userName(), user.passwordHash(), status, user.isAdmin(),
            user.properties(), user.createdUtcMillis(), user.lastModifiedUtcMillis() + 1);
    }

    // Writes ids the way the event texts show a set, for example {1,3}. It keeps the order it is
    // given, so callers must list the ids as the event prints them, which here is the order of
    // creation.
    static QString ids(const QList<qint64>& values)
    {
        QStringList texts;
        for (const qint64 value : values)
            texts.append(QString::number(value));
        return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
};

TEST_F(UserEngineTest, CreateStoresTheUserAndAnnouncesIt)
{
    EngineEventRecorder recorder(engine());
    const qint64 userId = users()->nextUserId();
    User seenByListener;
    // Asks the engine from inside the listener: the user must already be found when the event
    // arrives, so a listener may rely on it.
    recorder.onEvent
        = [&](const EngineEvent&) { seenByListener = users()->findUserByUserId(userId); };

    const User user = makeUser(userId, QStringLiteral("anna"));
    users()->createUser(user);

    EXPECT_EQ(recorder.texts(), QStringList { QStringLiteral("UserCreatedEngineEvent[]") });
    EXPECT_EQ(seenByListener, user);
    EXPECT_EQ(users()->findUserByUserId(userId), user);
    // The id is used up by the creation, so the next one offered is one higher.
    EXPECT_EQ(users()->nextUserId(), userId + 1);
}

TEST_F(UserEngineTest, CreateWithATakenIdKeepsTheStoredUser)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    const User stored = users()->findUserByUserId(userId);
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    // The name and the administrator flag both differ from the stored user, so an overwrite would
    // show in the comparison below.
    users()->createUser(makeUser(userId, QStringLiteral("other name"), true));

    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList { QStringLiteral("User already exists with userId= %1").arg(userId) });
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(users()->findUserByUserId(userId), stored);
}

TEST_F(UserEngineTest, UpdateReplacesTheUserAndCarriesBothVersions)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    const User old = users()->findUserByUserId(userId);
    const User changed = withStatus(old, UserStatus::Suspended);
    EngineEventRecorder recorder(engine());
    User eventUser;
    User eventOldUser;
    User seenByListener;
    // Only updates happen after the recorder is set up, which the unchecked cast relies on. The
    // handler also looks the user up, to show that the new version is stored before listeners hear
    // of it.
    recorder.onEvent = [&](const EngineEvent& event) {
        const auto& updated = static_cast<const UserUpdatedEngineEvent&>(event);
        eventUser = updated.m_user;
        eventOldUser = updated.m_oldUser;
        seenByListener = users()->findUserByUserId(userId);
    };

    users()->updateUser(changed);

    EXPECT_EQ(recorder.texts(), QStringList { QStringLiteral("UserUpdatedEngineEvent[]") });
    EXPECT_EQ(eventUser, changed);
    // A listener can no longer get the earlier version from the engine at this point, so the event
    // has to bring it along.
    EXPECT_EQ(eventOldUser, old);
    EXPECT_EQ(seenByListener, changed);
}

TEST_F(UserEngineTest, UpdateAndDeleteOfAMissingUserChangeNothing)
{
    addUser(QStringLiteral("anna"));
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    // Only one user exists here and 42 is not its id. Both calls must log the same message, send
    // no event and leave that user in place.
    users()->updateUser(makeUser(42, QStringLiteral("ghost")));
    users()->deleteUserByUserId(42);

    EXPECT_EQ(capture.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("\"User not found by userId=42.\""),
            QStringLiteral("\"User not found by userId=42.\"") }));
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(users()->findUserByUserId(42).isNull());
    EXPECT_EQ(users()->allUsers().users().size(), 1);
}

TEST_F(UserEngineTest, DeletionTakesEverythingOfTheUserInForeignKeyOrderAndAnnouncesLast)
{
    // The administrator is in no room, so its place in the last event's list comes from its role
    // alone.
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const qint64 leaver = addUser(QStringLiteral("leaver"));
    const qint64 buddy = addUser(QStringLiteral("buddy"));
    const qint64 other = addUser(QStringLiteral("other"));
    // The leaver shares one public room with buddy and another with other. The private room with
    // buddy is the one that has to disappear along with the user.
    const qint64 sharedRoom = addPublicRoom({ leaver, buddy });
    const qint64 otherRoom = addPublicRoom({ other, leaver });
    const qint64 privateRoom = addPrivateRoom(leaver, buddy);
    const qint64 ownMessage = addTextMessage(leaver, sharedRoom);
    const qint64 ownAttachment = addAttachment(ownMessage);
    // A comment by someone else under the leaver's message. It has to outlive the message it was
    // written under.
    const qint64 buddysComment = addTextMessage(buddy, sharedRoom, ownMessage);
    const qint64 ownPrivateMessage = addTextMessage(leaver, privateRoom);
    const qint64 ownPrivateAttachment = addAttachment(ownPrivateMessage);
    const qint64 buddysPrivateMessage = addTextMessage(buddy, privateRoom);
    // Belongs to buddy but lies in the private room, so it goes because of the room and not
    // because of its owner.
    const qint64 buddysPrivateAttachment = addAttachment(buddysPrivateMessage);
    engine()->userPictureEngine()->createOrUpdateUserPicture(
        leaver, QByteArrayLiteral("picture"), UserPictureProperties());
    engine()->userSessionSnapshotEngine()->setUserSessionSnapshot(
        UserSessionSnapshot(QByteArrayLiteral("leaver's session"), leaver, {}, 5));
    engine()->userSessionSnapshotEngine()->setUserSessionSnapshot(
        UserSessionSnapshot(QByteArrayLiteral("buddy's session"), buddy, {}, 5));
    // An upload still active for one of the leaver's attachments, which has to be removed before
    // the attachment it refers to.
    engine()->attachmentUploadTaskEngine()->createAttachmentUploadTask(AttachmentUploadTask(
        ownAttachment, QStringLiteral("/tmp/upload"), AttachmentUploadTaskState::Active));
    // Finishes the work the setup started before the recorder is attached, so that only the
    // deletion's own events are recorded.
    EngineTestStack::endPass();

    EngineEventRecorder recorder(engine());
    FlatSet<qint64> userDeletedAttachmentIds;
    FlatSet<qint64> roomDeletedAttachmentIds;
    // Event texts show only how many attachments were deleted, so the ids themselves are picked
    // out of the two event types that carry them.
    recorder.onEvent = [&](const EngineEvent& event) {
        if (event.type() == EngineEventType::UserDeleted)
            userDeletedAttachmentIds
                = static_cast<const UserDeletedEngineEvent&>(event).m_deletedAttachmentIds;
        if (event.type() == EngineEventType::RoomDeleted)
            roomDeletedAttachmentIds
                = static_cast<const RoomDeletedEngineEvent&>(event).m_deletedAttachmentIds;
    };

    users()->deleteUserByUserId(leaver);
    EngineTestStack::endPass();

    // The order runs from what refers to what is referred to. The upload task goes first, then the
    // private room with its picture and both memberships before the room itself, then the
    // memberships in the two public rooms, the user's picture, and finally the user.
    EXPECT_EQ(recorder.types(),
        (QList<EngineEventType::Value> { EngineEventType::AttachmentUploadTaskDeleted,
            EngineEventType::RoomPictureDeleted, EngineEventType::UserToRoomRelationDeleted,
            EngineEventType::UserToRoomRelationDeleted, EngineEventType::RoomDeleted,
            EngineEventType::UserToRoomRelationDeleted, EngineEventType::UserToRoomRelationDeleted,
            EngineEventType::UserPictureDeleted, EngineEventType::UserDeleted }));
    // Both memberships of the private room and the room itself are announced to the same two
    // people, although the first membership is already gone when the later events are sent.
    const QString privateMembers = ids({ leaver, buddy });
    // Used for both public rooms, though neither holds all three users. Other hears of the shared
    // room without being in it, and buddy hears of the other room after the leaver has left every
    // room with buddy. The list is therefore fixed before the first of these memberships is
    // removed.
    const QString remainingRoomMates = ids({ leaver, buddy, other });
    // Skips the upload task's event, whose type is already checked above.
    EXPECT_EQ(recorder.texts().mid(1),
        (QStringList { eventText("RoomPictureDeletedEngineEvent",
                           QStringLiteral("m_roomId=%1").arg(privateRoom)),
            eventText("UserToRoomRelationDeletedEngineEvent",
                QStringLiteral("m_userId=%1, m_roomId=%2, m_usersToNotify=%3")
                    .arg(leaver)
                    .arg(privateRoom)
                    .arg(privateMembers)),
            eventText("UserToRoomRelationDeletedEngineEvent",
                QStringLiteral("m_userId=%1, m_roomId=%2, m_usersToNotify=%3")
                    .arg(buddy)
                    .arg(privateRoom)
                    .arg(privateMembers)),
            eventText("RoomDeletedEngineEvent",
                QStringLiteral("m_roomId=%1, m_deletedAttachmentIds.size()=1, m_usersToNotify=%2")
                    .arg(privateRoom)
                    .arg(privateMembers)),
            eventText("UserToRoomRelationDeletedEngineEvent",
                QStringLiteral("m_userId=%1, m_roomId=%2, m_usersToNotify=%3")
                    .arg(leaver)
                    .arg(sharedRoom)
                    .arg(remainingRoomMates)),
            eventText("UserToRoomRelationDeletedEngineEvent",
                QStringLiteral("m_userId=%1, m_roomId=%2, m_usersToNotify=%3")
                    .arg(leaver)
                    .arg(otherRoom)
                    .arg(remainingRoomMates)),
            eventText("UserPictureDeletedEngineEvent", QStringLiteral("m_userId=%1").arg(leaver)),
            eventText("UserDeletedEngineEvent",
                QStringLiteral("m_userId=%1, m_deletedAttachmentIds.size()=2, m_usersToNotify=%2")
                    .arg(leaver)
                    .arg(ids({ admin, leaver, buddy, other }))) }));
    // The two sets do not overlap. The leaver's private attachment is reported with the user, not
    // with the room, so the room event names only buddy's and its size is 1, while the user
    // event's is 2.
    EXPECT_EQ(userDeletedAttachmentIds, (FlatSet<qint64> { ownAttachment, ownPrivateAttachment }));
    EXPECT_EQ(roomDeletedAttachmentIds, FlatSet<qint64> { buddysPrivateAttachment });

    TextMessageEngine* textMessages = engine()->textMessageEngine();
    EXPECT_TRUE(users()->findUserByUserId(leaver).isNull());
    EXPECT_TRUE(textMessages->findTextMessageByTextMessageId(ownMessage).isNull());
    EXPECT_TRUE(textMessages->findTextMessageByTextMessageId(ownPrivateMessage).isNull());
    EXPECT_TRUE(textMessages->findTextMessageByTextMessageId(buddysPrivateMessage).isNull());
    // Other users' comments under the user's messages in public rooms stay.
    EXPECT_FALSE(textMessages->findTextMessageByTextMessageId(buddysComment).isNull());
    for (const qint64 attachmentId :
        { ownAttachment, ownPrivateAttachment, buddysPrivateAttachment })
        EXPECT_TRUE(
            engine()->attachmentEngine()->findAttachmentByAttachmentId(attachmentId).isNull());
    EXPECT_TRUE(engine()->roomEngine()->findRoomByRoomId(privateRoom).isNull());
    // Both public rooms stay, each with its remaining member only.
    EXPECT_EQ(engine()->userToRoomRelationEngine()->userIdsByRoomId(sharedRoom),
        FlatSet<qint64> { buddy });
    EXPECT_EQ(engine()->userToRoomRelationEngine()->userIdsByRoomId(otherRoom),
        FlatSet<qint64> { other });
    EXPECT_TRUE(engine()->userPictureEngine()->findUserPictureByUserId(leaver).isNull());
    // Read from the database itself. Only the leaver's session may be gone, so exactly one must be
    // left, and it is buddy's.
    const QList<UserSessionSnapshot> snapshots
        = m_stack.databaseStorage()->userSessionSnapshotDao()->allUserSessionSnapshots();
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_EQ(snapshots.first().userId(), buddy);
}

// Covers the smallest deletion: no rooms, messages or stored picture. The picture event is sent
// regardless, and with no administrator and no room mates the list of users to notify is empty,
// without even the deleted user in it.
TEST_F(UserEngineTest, DeletionOfAUserWithNothingElseStillAnnouncesThePicture)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    EngineEventRecorder recorder(engine());

    users()->deleteUserByUserId(userId);

    EXPECT_EQ(recorder.texts(),
        (QStringList {
            eventText("UserPictureDeletedEngineEvent", QStringLiteral("m_userId=%1").arg(userId)),
            eventText("UserDeletedEngineEvent",
                QStringLiteral("m_userId=%1, m_deletedAttachmentIds.size()=0, m_usersToNotify={}")
                    .arg(userId)) }));
    EXPECT_TRUE(users()->findUserByUserId(userId).isNull());
}

TEST_F(UserEngineTest, DeletionInProgressDeletesTheUserOnALaterTurnOfTheLoop)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    // Prepared once and used for two updates, so the second one stores a user equal to the one
    // already there.
    const User deleting
        = withStatus(users()->findUserByUserId(userId), UserStatus::DeletionInProgress);
    // Its timer, had the update started one, would be due before the others.
    const qint64 suspended = addUser(QStringLiteral("suspended"));
    // A control: this user is updated too, but to a status that must not lead to deletion.
    users()->updateUser(withStatus(users()->findUserByUserId(suspended), UserStatus::Suspended));
    EngineEventRecorder recorder(engine());
    LogCapture capture;
    QElapsedTimer elapsed;
    // Started before the updates, so the time measured can only be longer than the delay itself
    // and the lower bound below stays valid.
    elapsed.start();

    users()->updateUser(deleting);
    // The repeated update is announced like the first and starts a timer of its own, which is what
    // leads to the message about a missing user later.
    users()->updateUser(deleting);
    EngineTestStack::endPass();

    // One pass of the loop brings only the two updates. The user must still be there, since the
    // deletion waits for its timer.
    EXPECT_EQ(recorder.types(),
        (QList<EngineEventType::Value> {
            EngineEventType::UserUpdated, EngineEventType::UserUpdated }));
    EXPECT_FALSE(users()->findUserByUserId(userId).isNull());

    // Waits for the second timer's message and not for the deletion, so both timers have run when
    // the events are compared. The wait gives up after 5000 milliseconds.
    ASSERT_TRUE(test_support::waitUntil(
        [&]() { return capture.criticalCount(QStringLiteral("User not found by userId=")) > 0; },
        5000));
    // Shows that the deletion was really delayed and did not just happen on the next turn of the
    // loop.
    EXPECT_GE(elapsed.elapsed(), 900);
    EXPECT_TRUE(users()->findUserByUserId(userId).isNull());
    // The first timer deletes the user; the second finds nobody.
    EXPECT_EQ(recorder.types(),
        (QList<EngineEventType::Value> { EngineEventType::UserUpdated, EngineEventType::UserUpdated,
            EngineEventType::UserPictureDeleted, EngineEventType::UserDeleted }));
    // Exactly one message: the second deletion finds no user and sends no events either.
    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList { QStringLiteral("\"User not found by userId=%1.\"").arg(userId) });
    // Had the suspended user's update started a timer, it would have run out before the two waited
    // for here.
    EXPECT_FALSE(users()->findUserByUserId(suspended).isNull());
}

TEST_F(UserEngineTest, DeletionRemovesTheUsersStoredSessionsFirst)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    // Two sessions, so that removing only one of them would be noticed.
    for (const char* sessionId : { "one", "two" })
        engine()->userSessionSnapshotEngine()->setUserSessionSnapshot(
            UserSessionSnapshot(QByteArray(sessionId), userId, {}, 5));
    // Ends the pass before the deletion begins, so that the sessions are set up by then.
    EngineTestStack::endPass();

    users()->deleteUserByUserId(userId);
    EngineTestStack::endPass();

    EXPECT_TRUE(users()->findUserByUserId(userId).isNull());
    // Looks into the database, where a session left behind would still refer to a user that no
    // longer exists.
    EXPECT_TRUE(
        m_stack.databaseStorage()->userSessionSnapshotDao()->allUserSessionSnapshots().isEmpty());
}

struct EmailCase
{
    // Used as the test's name, so it may hold only letters, digits and underscores and must not
    // occur twice.
    const char* name;
    QString query;
    // False means that the search has to give a null user, not merely a different one.
    bool found;
};

class UserEngineEmailTest : public UserEngineTest, public ::testing::WithParamInterface<EmailCase>
{
};

TEST_P(UserEngineEmailTest, FindsByTheFirstAddressOnly)
{
    addUser(QStringLiteral("nobody"));
    // The first address is stored with blanks around it and capitals in it, so the stored side has
    // to be normalised as well as the query. The user without an address must not be found by any
    // of the queries.
    const qint64 anna = addUser(QStringLiteral("anna"), false,
        { QStringLiteral(" Anna@Example.org "), QStringLiteral("second@example.org") });

    const User found = users()->findUserByEmailAddress(GetParam().query);

    if (GetParam().found)
        EXPECT_EQ(found.userId(), anna);
    else
        EXPECT_TRUE(found.isNull());
}

INSTANTIATE_TEST_SUITE_P(UserEngineTest, UserEngineEmailTest,
    ::testing::Values(EmailCase { "SameAddress", QStringLiteral("anna@example.org"), true },
        EmailCase { "OtherCaseAndBlanks", QStringLiteral("\tANNA@example.ORG  "), true },
        EmailCase { "SecondAddress", QStringLiteral("second@example.org"), false },
        EmailCase { "UnknownAddress", QStringLiteral("bert@example.org"), false }),
    [](const ::testing::TestParamInfo<EmailCase>& info) { return std::string(info.param.name); });

TEST_F(UserEngineTest, UsersToNotifyAreTheAdministratorsAndEveryRoomMate)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const qint64 roomlessAdmin = addUser(QStringLiteral("roomless admin"), true);
    const qint64 roomless = addUser(QStringLiteral("roomless"));
    const qint64 member = addUser(QStringLiteral("member"));
    const qint64 mate = addUser(QStringLiteral("mate"));
    // The administrator is in this room as well, and so qualifies twice, but must appear once in
    // the result.
    addPublicRoom({ member, mate, admin });
    // A user in an unrelated room, who must not turn up in any of the results.
    addPublicRoom({ addUser(QStringLiteral("elsewhere")) });

    const FlatSet<qint64> admins { admin, roomlessAdmin };
    // The user asked about is not added for its own sake: the roomless one is missing here, the
    // roomless administrator is in as an administrator, and the member below is in through its own
    // room.
    EXPECT_EQ(users()->usersToNotifyAboutUserEvent(roomless), admins);
    EXPECT_EQ(users()->usersToNotifyAboutUserEvent(roomlessAdmin), admins);
    EXPECT_EQ(users()->usersToNotifyAboutUserEvent(member),
        (FlatSet<qint64> { admin, roomlessAdmin, member, mate }));
}

TEST_F(UserEngineTest, QueriesReadTheStoredUsers)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    const qint64 carl = addUser(QStringLiteral("carl"));
    const qint64 roomId = addPublicRoom({ carl, anna });

    // The ids are given out of order and 99 belongs to nobody. Unknown ids are left out without
    // making the whole query fail.
    EXPECT_EQ(
        users()->usersByUserIds({ carl, 99, anna }).userIds(), (FlatSet<qint64> { anna, carl }));
    EXPECT_EQ(users()->userIdsByRoomId(roomId), (FlatSet<qint64> { anna, carl }));
    EXPECT_EQ(users()->usersByRoomId(roomId).userIds(), (FlatSet<qint64> { anna, carl }));
    // An id no room has gives an empty set, the same answer as for a room without members.
    EXPECT_TRUE(users()->userIdsByRoomId(roomId + 1).isEmpty());
    EXPECT_EQ(users()->allUsers().userIds(), (FlatSet<qint64> { anna, bert, carl }));
    EXPECT_EQ(users()->findUserByUserName(QStringLiteral("bert")).userId(), bert);
    // User names are compared with their case, unlike the e-mail addresses above.
    EXPECT_TRUE(users()->findUserByUserName(QStringLiteral("Bert")).isNull());
    EXPECT_TRUE(users()->findUserByUserId(99).isNull());
}

} // namespace
} // namespace engine_test
