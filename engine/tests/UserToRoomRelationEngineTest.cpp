/*
 * Checks how the engine creates, updates, deletes and queries the memberships that link users to
 * rooms. Each test sets up users and rooms through the fixture first and attaches the recorder
 * afterwards, so the recorded events come only from the calls under test. Deletion events carry
 * the set of users to notify, and much of the care goes into when that set is gathered and in what
 * order the events arrive. Some tests query the engine from inside the event listener to see what
 * is already stored at that moment.
 */
#include "engine/src/UserToRoomRelationEngine.h"

#include "engine/src/UserToRoomRelationDeletedEngineEvent.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "test_support/src/LogCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace engine_test {
namespace {

using test_support::LogCapture;

class UserToRoomRelationEngineTest : public UsersRoomsTestFixture
{
protected:
    UserToRoomRelationEngine* relations() const { return engine()->userToRoomRelationEngine(); }

    // Builds the expected text of one deletion event. The users to notify are passed as finished
    // text such as "{1,2,3}", so a test pins their order as well as their number.
    static QString deletedText(qint64 userId, qint64 roomId, const QString& usersToNotify)
    {
        return eventText("UserToRoomRelationDeletedEngineEvent",
            QStringLiteral("m_userId=%1, m_roomId=%2, m_usersToNotify=%3")
                .arg(userId)
                .arg(roomId)
                .arg(usersToNotify));
    }
};

TEST_F(UserToRoomRelationEngineTest, CreateStoresTheMembershipAndAnnouncesIt)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    const qint64 roomId = addPublicRoom({ anna });
    EngineEventRecorder recorder(engine());
    bool visibleToListener = false;
    // The listener looks up the new membership while the event is being delivered, so the engine
    // must store first and announce second. The flag starts as false, so the test also fails if
    // the listener never runs.
    recorder.onEvent = [&](const EngineEvent&) {
        visibleToListener
            = !relations()->findUserToRoomRelationByUserIdAndRoomId(bert, roomId).isNull();
    };

    UserToRoomRelationProperties properties;
    // A setting that differs from the default shows that the properties are stored along with the
    // pair.
    properties.setIsPinned(true);
    relations()->createUserToRoomRelation(UserToRoomRelation(bert, roomId, properties));

    EXPECT_EQ(recorder.texts(),
        QStringList { eventText("UserToRoomRelationCreatedEngineEvent",
            QStringLiteral("m_userId=%1, m_roomId=%2").arg(bert).arg(roomId)) });
    EXPECT_TRUE(visibleToListener);
    EXPECT_EQ(relations()->findUserToRoomRelationByUserIdAndRoomId(bert, roomId),
        UserToRoomRelation(bert, roomId, properties));
    EXPECT_EQ(relations()->userIdsByRoomId(roomId), (FlatSet<qint64> { anna, bert }));
    EXPECT_EQ(relations()->roomIdsByUserId(bert), FlatSet<qint64> { roomId });
}

TEST_F(UserToRoomRelationEngineTest, CreateOfAStoredMembershipKeepsItsSettings)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    // The second list names the moderators, so Anna starts with a setting that the call below
    // could overwrite.
    const qint64 roomId = addPublicRoom({ anna }, { anna });
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    // The default properties lack the moderator flag. If creating overwrote the stored membership,
    // Anna would lose it, so the engine has to log an error and leave the record untouched.
    relations()->createUserToRoomRelation(UserToRoomRelation(anna, roomId, {}));

    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList { QStringLiteral("UserToRoomRelation already exists") });
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(relations()
                    ->findUserToRoomRelationByUserIdAndRoomId(anna, roomId)
                    .properties()
                    .isModerator());
}

TEST_F(UserToRoomRelationEngineTest, UpdateReplacesTheSettingsAndAnnouncesOnlyThePair)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 roomId = addPublicRoom({ anna }, { anna });
    EngineEventRecorder recorder(engine());

    UserToRoomRelationProperties properties;
    properties.setIsArchived(true);
    // An update replaces the properties as a whole and doesn't merge them. Only the archived flag
    // is set here, so the moderator flag Anna had from the setup is gone afterwards. A caller
    // changing one setting must start from the stored properties to keep the rest.
    relations()->updateUserToRoomRelation(UserToRoomRelation(anna, roomId, properties));

    EXPECT_EQ(recorder.texts(),
        QStringList { eventText("UserToRoomRelationUpdatedEngineEvent",
            QStringLiteral("m_userId=%1, m_roomId=%2").arg(anna).arg(roomId)) });
    const UserToRoomRelation stored
        = relations()->findUserToRoomRelationByUserIdAndRoomId(anna, roomId);
    EXPECT_FALSE(stored.properties().isModerator());
    EXPECT_TRUE(stored.properties().isArchived());
}

// User and room both exist and only the link between them is missing, so the error must come from
// looking up the pair. Each call gets its own log capture, which shows that each one logs the
// message exactly once.
TEST_F(UserToRoomRelationEngineTest, UpdateAndDeleteOfAMissingMembershipChangeNothing)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    const qint64 roomId = addPublicRoom({ anna });
    EngineEventRecorder recorder(engine());
    const QString expected
        = QStringLiteral("\"UserToRoomRelation not found by userId=%1 and roomId=%2.\"")
              .arg(bert)
              .arg(roomId);

    {
        LogCapture capture;
        relations()->updateUserToRoomRelation(UserToRoomRelation(bert, roomId, {}));
        EXPECT_EQ(capture.texts(QtCriticalMsg), QStringList { expected });
    }
    {
        LogCapture capture;
        relations()->deleteUserToRoomRelationByUserIdAndRoomId(bert, roomId);
        EXPECT_EQ(capture.texts(QtCriticalMsg), QStringList { expected });
    }

    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(relations()->findUserToRoomRelationByUserIdAndRoomId(bert, roomId).isNull());
    EXPECT_EQ(relations()->userIdsByRoomId(roomId), FlatSet<qint64> { anna });
}

// The leaver shares one room with the roommate and another with the third user, while the stranger
// shares none. The event must name the leaver too, and also the user from the room that isn't
// being left.
TEST_F(UserToRoomRelationEngineTest, DeletingOneMembershipNotifiesEveryoneWhoSharedARoom)
{
    const qint64 leaver = addUser(QStringLiteral("leaver"));
    const qint64 roommate = addUser(QStringLiteral("roommate"));
    const qint64 elsewhere = addUser(QStringLiteral("elsewhere"));
    const qint64 stranger = addUser(QStringLiteral("stranger"));
    const qint64 room = addPublicRoom({ leaver, roommate });
    addPublicRoom({ leaver, elsewhere });
    addPublicRoom({ stranger });
    EngineEventRecorder recorder(engine());

    // The set has to be gathered before the membership is removed: the roommate shares only this
    // room with the leaver and couldn't be found afterwards.
    relations()->deleteUserToRoomRelationByUserIdAndRoomId(leaver, room);

    EXPECT_EQ(recorder.texts(),
        QStringList { deletedText(
            leaver, room, QStringLiteral("{%1,%2,%3}").arg(leaver).arg(roommate).arg(elsewhere)) });
    EXPECT_TRUE(relations()->findUserToRoomRelationByUserIdAndRoomId(leaver, room).isNull());
    EXPECT_EQ(relations()->userIdsByRoomId(room), FlatSet<qint64> { roommate });
}

TEST_F(UserToRoomRelationEngineTest, DeletingARoomsMembershipsGoesInUserOrderWithAllMembers)
{
    const qint64 a = addUser(QStringLiteral("a"));
    const qint64 b = addUser(QStringLiteral("b"));
    const qint64 c = addUser(QStringLiteral("c"));
    // The members are passed as c, a, b, so the expected event order a, b, c can't simply be the
    // order in which they were listed.
    const qint64 room = addPublicRoom({ c, a, b });
    const qint64 otherRoom = addPublicRoom({ a });
    EngineEventRecorder recorder(engine());
    QList<qsizetype> membersLeftAtEachEvent;
    recorder.onEvent = [&](const EngineEvent&) {
        membersLeftAtEachEvent.append(relations()->userIdsByRoomId(room).size());
    };

    // All three events carry the full member set, including users whose membership is already gone
    // by then. Reading the members anew for each event would shrink the set from three to two to
    // one.
    relations()->deleteUserToRoomRelationsByRoomId(room);

    const QString members = QStringLiteral("{%1,%2,%3}").arg(a).arg(b).arg(c);
    EXPECT_EQ(recorder.texts(),
        (QStringList { deletedText(a, room, members), deletedText(b, room, members),
            deletedText(c, room, members) }));
    // Each event follows its own deletion, before the next one.
    EXPECT_EQ(membersLeftAtEachEvent, (QList<qsizetype> { 2, 1, 0 }));
    // User a is also in the other room, and that membership must survive, since the deletion goes
    // by room and not by user.
    EXPECT_EQ(relations()->userIdsByRoomId(otherRoom), FlatSet<qint64> { a });
}

TEST_F(
    UserToRoomRelationEngineTest, DeletingAUsersMembershipsGoesInRoomOrderWithOneSetGatheredFirst)
{
    const qint64 leaver = addUser(QStringLiteral("leaver"));
    const qint64 b = addUser(QStringLiteral("b"));
    const qint64 c = addUser(QStringLiteral("c"));
    const qint64 firstRoom = addPublicRoom({ leaver, b });
    const qint64 secondRoom = addPublicRoom({ c, leaver });
    const qint64 untouched = addPublicRoom({ b, c });
    EngineEventRecorder recorder(engine());

    // One set gathered up front serves both events. Gathered anew after the first room was left,
    // it would lack b, who shares only that room with the leaver, and the second event would name
    // just the leaver and c.
    relations()->deleteUserToRoomRelationsByUserId(leaver);

    const QString notified = QStringLiteral("{%1,%2,%3}").arg(leaver).arg(b).arg(c);
    EXPECT_EQ(recorder.texts(),
        (QStringList {
            deletedText(leaver, firstRoom, notified), deletedText(leaver, secondRoom, notified) }));
    EXPECT_TRUE(relations()->userToRoomRelationsByUserId(leaver).isEmpty());
    EXPECT_EQ(relations()->userIdsByRoomId(untouched), (FlatSet<qint64> { b, c }));
}

// Unlike the deletion of a single missing pair, which logs an error, a bulk deletion that finds
// nothing is a normal case and must stay silent. That holds for a user without rooms as well as
// for a room id without members.
TEST_F(UserToRoomRelationEngineTest, BulkDeletionsWithoutMembershipsDoNothing)
{
    const qint64 loner = addUser(QStringLiteral("loner"));
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    relations()->deleteUserToRoomRelationsByUserId(loner);
    relations()->deleteUserToRoomRelationsByRoomId(77);

    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(capture.texts(QtCriticalMsg).isEmpty());
    EXPECT_TRUE(capture.texts(QtWarningMsg).isEmpty());
}

// The user added with the extra true argument is a member of both rooms but appears in neither
// result. Only the flag on the membership counts, and a room without such a member gives an empty
// set.
TEST_F(UserToRoomRelationEngineTest, ModeratorsAreOnlyTheMembersWithTheFlag)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const qint64 member = addUser(QStringLiteral("member"));
    const qint64 moderator = addUser(QStringLiteral("moderator"));
    const qint64 noModerators = addPublicRoom({ admin, member });
    const qint64 moderated = addPublicRoom({ admin, member, moderator }, { moderator });

    EXPECT_TRUE(relations()->moderatorUserIdsByRoomId(noModerators).isEmpty());
    EXPECT_EQ(relations()->moderatorUserIdsByRoomId(moderated), FlatSet<qint64> { moderator });
}

// The user is part of the result through their own membership and isn't added separately. So
// someone alone in a room gets just themselves, while someone without a room gets an empty set.
TEST_F(UserToRoomRelationEngineTest, MutualRoomsHoldTheUserOnlyWhenHeIsInARoom)
{
    const qint64 alone = addUser(QStringLiteral("alone"));
    const qint64 roomless = addUser(QStringLiteral("roomless"));
    const qint64 a = addUser(QStringLiteral("a"));
    const qint64 b = addUser(QStringLiteral("b"));
    addPublicRoom({ alone });
    addPublicRoom({ a, b });

    EXPECT_EQ(relations()->userIdsByMutualRooms(alone), FlatSet<qint64> { alone });
    EXPECT_TRUE(relations()->userIdsByMutualRooms(roomless).isEmpty());
    EXPECT_EQ(relations()->userIdsByMutualRooms(a), (FlatSet<qint64> { a, b }));
}

TEST_F(UserToRoomRelationEngineTest, QueriesReadTheStoredMemberships)
{
    const qint64 a = addUser(QStringLiteral("a"));
    const qint64 b = addUser(QStringLiteral("b"));
    const qint64 first = addPublicRoom({ a, b });
    const qint64 second = addPublicRoom({ b });

    // User a isn't in the second room, and the lookup answers with a null relation.
    EXPECT_TRUE(relations()->findUserToRoomRelationByUserIdAndRoomId(a, second).isNull());
    EXPECT_EQ(
        relations()->userToRoomRelationsByRoomId(first).userIds(), (FlatSet<qint64> { a, b }));
    EXPECT_EQ(
        relations()->userToRoomRelationsByUserId(b).roomIds(), (FlatSet<qint64> { first, second }));
    EXPECT_EQ(relations()->userToRoomRelationsByRoomIds({ second }).size(), 1);
    // The three are a and b in the first room plus b in the second, so a user in two rooms counts
    // once for each.
    EXPECT_EQ(relations()->allUserToRoomRelations().size(), 3);
}

} // namespace
} // namespace engine_test
