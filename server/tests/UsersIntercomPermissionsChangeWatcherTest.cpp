/*
 * Checks that a session's intercom summary is cut back when the rights or the membership behind it
 * are withdrawn. Each test makes one kind of change through the engine; the watcher reacts by
 * filtering the affected summaries, and the pool relays each session's change to the spy. Results
 * are read straight after the engine call without turning the event loop, so the whole chain has
 * to run synchronously.
 */
#include "server/src/UsersIntercomPermissionsChangeWatcher.h"

#include "engine/src/RoomEngine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tests/SessionsServerFixture.h"

#include <QSignalSpy>

namespace sessions_test {
namespace {

// Positions of the intercom permissions and of one unrelated permission in RoomPermissions'
// constructor.
constexpr int kCanIntercomListen = 13;
constexpr int kCanIntercomTalk = 14;
constexpr int kCanSendNudge = 18;

// Gives all 25 permissions the same state, then overrides one if an index is given. With Granted
// and index 14, position 14 becomes Denied and the other 24 stay Granted; -1 leaves them uniform.
// An index must be below 25.
RoomPermissions roomPermissionsWith(
    PermissionState others, int index = -1, PermissionState state = PermissionState::Denied)
{
    QList<PermissionState> s(25, others);
    if (index >= 0)
        s[index] = state;
    // The constructor takes its states by position, so adding or reordering a parameter there
    // means updating this list and the constants above.
    return RoomPermissions(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11],
        s[12], s[13], s[14], s[15], s[16], s[17], s[18], s[19], s[20], s[21], s[22], s[23], s[24]);
}

// Alice talks, listens, watches and streams in a public room she shares with Bob, and listens
// in a private room with Carol; Bob's session has no intercom at all.
class UsersIntercomPermissionsChangeWatcherTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked before the server is used.
        if (HasFatalFailure())
            return;
        // A second watcher would react to the same changes, so one is created only if the server
        // has none. The server becomes its parent and deletes it.
        if (!server()->findChild<UsersIntercomPermissionsChangeWatcher*>())
            new UsersIntercomPermissionsChangeWatcher(server());
        alice = addUser(QStringLiteral("alice"));
        bob = addUser(QStringLiteral("bob"));
        carol = addUser(QStringLiteral("carol"));
        publicRoom = addPublicRoom({ alice, bob });
        privateRoom = addPrivateRoom(alice, carol);
        aliceSession = createSession(alice);
        bobSession = createSession(bob);
        // Set before the spy is created, so this preparation does not count as a change.
        aliceSession->setUserIntercomSummary(fullSummary());
        spy = std::make_unique<QSignalSpy>(
            pool(), &UserSessionPool::userSessionUserIntercomSummaryChanged);
    }

    // The first set holds the rooms listened to and the second those talked in; the private room
    // is only in the first.
    UserIntercomSummary fullSummary() const
    {
        return UserIntercomSummary(
            alice, { publicRoom, privateRoom }, { publicRoom }, { publicRoom }, { publicRoom });
    }

    // Lists sessions in the order of their signals, with repeats kept. Comparing it with a
    // one-element list therefore also proves that the summary changed in a single step.
    QList<UserSession*> changedSessions() const
    {
        QList<UserSession*> result;
        for (const QList<QVariant>& arguments : *spy)
            result.append(arguments.at(0).value<UserSession*>());
        return result;
    }

    qint64 alice = 0, bob = 0, carol = 0, publicRoom = 0, privateRoom = 0;
    UserSession* aliceSession = nullptr;
    UserSession* bobSession = nullptr;
    // Held by pointer because the pool it watches is only available once the base SetUp has run.
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(UsersIntercomPermissionsChangeWatcherTest, RevokedBasicTalkFiltersTheSessionsThatUseIt)
{
    // Only talking is denied, so the second set empties while the public room stays in the other
    // three.
    engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(
        roomPermissionsWith(PermissionState::Granted, kCanIntercomTalk));

    EXPECT_EQ(changedSessions(), QList<UserSession*> { aliceSession });
    EXPECT_EQ(aliceSession->userIntercomSummary(),
        UserIntercomSummary(
            alice, { publicRoom, privateRoom }, {}, { publicRoom }, { publicRoom }));
    // Bob is in the same room, but his summary is already empty; filtering changes nothing and he
    // causes no signal.
    EXPECT_EQ(bobSession->userIntercomSummary(), UserIntercomSummary(bob, {}, {}, {}, {}));
}

TEST_F(UsersIntercomPermissionsChangeWatcherTest, ChangesOutsideTheIntercomRightsTouchNothing)
{
    engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(
        roomPermissionsWith(PermissionState::Granted, kCanSendNudge));
    engine()->serverPropertyEngine()->setBasicPrivateRoomPermissions(
        roomPermissionsWith(PermissionState::Granted, kCanSendNudge));
    engine()->serverPropertyEngine()->setBasicGlobalPermissions(GlobalPermissions::allDenied());
    // The count covers all three calls above, so none of them may rewrite a summary, not even with
    // an equal value.
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(aliceSession->userIntercomSummary(), fullSummary());
}

TEST_F(UsersIntercomPermissionsChangeWatcherTest, RevokedPrivateRoomListeningLeavesPublicRooms)
{
    // Private rooms have their own basic permissions, so the listening set shrinks from both rooms
    // to the public one and the rest is unaffected.
    engine()->serverPropertyEngine()->setBasicPrivateRoomPermissions(
        roomPermissionsWith(PermissionState::Granted, kCanIntercomListen));
    EXPECT_EQ(changedSessions(), QList<UserSession*> { aliceSession });
    EXPECT_EQ(aliceSession->userIntercomSummary(),
        UserIntercomSummary(alice, { publicRoom }, { publicRoom }, { publicRoom }, { publicRoom }));
}

TEST_F(UsersIntercomPermissionsChangeWatcherTest, AFormerMemberLosesTheRoom)
{
    // Losing membership removes the room from all four sets at once, whereas a revoked right
    // clears one.
    engine()->userToRoomRelationEngine()->deleteUserToRoomRelationByUserIdAndRoomId(
        alice, publicRoom);
    EXPECT_EQ(changedSessions(), QList<UserSession*> { aliceSession });
    EXPECT_EQ(aliceSession->userIntercomSummary(),
        UserIntercomSummary(alice, { privateRoom }, {}, {}, {}));
}

TEST_F(UsersIntercomPermissionsChangeWatcherTest, RoomRightsRevokedByTheRoomReachItsMembers)
{
    const Room room = engine()->roomEngine()->findRoomByRoomId(publicRoom);
    RoomProperties properties = room.properties();
    // Everything else is Inherited, so the denial of talking comes from the room itself while the
    // server-wide permissions stay as they were.
    properties.setSpecificRoomPermissions(
        roomPermissionsWith(PermissionState::Inherited, kCanIntercomTalk));
    // The room is rebuilt from its current values with new properties and a modification time one
    // millisecond later.
    engine()->roomEngine()->updateRoom(Room(room.roomId(), room.roomType(), room.roomName(),
        properties, room.createdUtcMillis(), room.lastModifiedUtcMillis() + 1));
    EXPECT_EQ(changedSessions(), QList<UserSession*> { aliceSession });
    EXPECT_EQ(aliceSession->userIntercomSummary(),
        UserIntercomSummary(
            alice, { publicRoom, privateRoom }, {}, { publicRoom }, { publicRoom }));
}

} // namespace
} // namespace sessions_test
