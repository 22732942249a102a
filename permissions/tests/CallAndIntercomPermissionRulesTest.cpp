/*
 * Checks the rules for calls, nudges, screen sharing and the four intercom directions, and the
 * moments at which they are decided again. A shared fixture builds one public and three private
 * rooms with members whose personal permissions differ. The parameterized part runs a table of
 * rule, user and room against it; the event part keeps watchers alive, changes users, memberships
 * or basic permissions through the engine and counts the signals. The last test covers the helper
 * that strips rooms without permission from an intercom summary.
 */
#include "engine/src/RoomEngine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserStatus.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "permissions/src/CanCallPermissionWatcher.h"
#include "permissions/src/CanSendNudgePermissionWatcher.h"
#include "permissions/src/IntercomListenPermissionWatcher.h"
#include "permissions/src/IntercomPermissionUtil.h"
#include "permissions/src/IntercomStreamVideoPermissionWatcher.h"
#include "permissions/src/IntercomTalkPermissionWatcher.h"
#include "permissions/src/IntercomWatchVideoPermissionWatcher.h"
#include "permissions/src/Permission.h"
#include "permissions/src/ShareScreenPermissionWatcher.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/Printers.h"

#include <QList>
#include <QMap>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace {

using engine_test::UsersRoomsTestFixture;

// Indexes of the room permissions in constructor order.
constexpr int kCanUseIntercom = 12;
// These constants are positions, not identifiers: they have to follow the parameter order of the
// RoomPermissions constructor, because roomPermissions() passes s(0) to s(24) in that order.
constexpr int kCanIntercomListen = 13;
constexpr int kCanIntercomTalk = 14;
constexpr int kCanIntercomWatchVideo = 15;
constexpr int kCanIntercomStreamVideo = 16;
constexpr int kCanShareScreen = 17;
constexpr int kCanSendNudge = 18;

// Fills all 25 permissions, taking the listed ones from the map and giving the rest one common
// state. For example, { 14: Denied } with Inherited denies the right to talk and leaves the other
// 24 inherited.
RoomPermissions roomPermissions(
    const QMap<int, PermissionState::Value>& states, PermissionState::Value others)
{
    const auto s = [&](int index) { return PermissionState(states.value(index, others)); };
    return RoomPermissions(s(0), s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), s(11),
        s(12), s(13), s(14), s(15), s(16), s(17), s(18), s(19), s(20), s(21), s(22), s(23), s(24));
}

// The rights not listed stay Inherited rather than Granted, so the basic permissions of the room
// still decide them.
RoomPermissions denying(const QList<int>& indexes)
{
    QMap<int, PermissionState::Value> states;
    for (const int index : indexes)
        states.insert(index, PermissionState::Denied);
    return roomPermissions(states, PermissionState::Inherited);
}

// Names a rule in the case table, since a watcher can be made only once the fixture has an engine
// and ids.
enum class Rule { Call, Nudge, Screen, Listen, Talk, WatchVideo, StreamVideo };

// The watcher is created without a parent, so the caller has to delete it; the test below does so
// through a unique_ptr.
PermissionWatcher* makeRule(Rule rule, qint64 roomId, qint64 requester, Engine* engine)
{
    switch (rule) {
    case Rule::Call:
        return new CanCallPermissionWatcher(roomId, requester, engine);
    case Rule::Nudge:
        return new CanSendNudgePermissionWatcher(roomId, requester, engine);
    case Rule::Screen:
        return new ShareScreenPermissionWatcher(roomId, requester, engine);
    case Rule::Listen:
        return new IntercomListenPermissionWatcher(roomId, requester, engine);
    case Rule::Talk:
        return new IntercomTalkPermissionWatcher(roomId, requester, engine);
    case Rule::WatchVideo:
        return new IntercomWatchVideoPermissionWatcher(roomId, requester, engine);
    case Rule::StreamVideo:
        return new IntercomStreamVideoPermissionWatcher(roomId, requester, engine);
    }
    // Reached just for a value outside the enumeration, as every named rule returns above.
    return nullptr;
}

// Stands for a room in the case table; roomOf() turns it into an id after SetUp() has created the
// rooms.
enum class Place {
    PublicRoom,
    PrivateRoom,
    PrivateRoomWithSuspended,
    PrivateRoomAdminAndPlain,
    MissingRoom
};

// alice: every right. bob: no nudge, no screen sharing, no talking. carol: the four directions
// granted but the intercom itself denied. outsider: in no room. suspended: a suspended member.
class CallAndIntercomFixture : public UsersRoomsTestFixture
{
protected:
    // Users come first, because rooms are created from their ids, and the suspension is in place
    // before any watcher is made.
    void SetUp() override
    {
        alice = addUser(QStringLiteral("alice"));
        bob = addUser(QStringLiteral("bob"));
        carol = addUser(QStringLiteral("carol"));
        dan = addUser(QStringLiteral("dan"));
        outsider = addUser(QStringLiteral("outsider"));
        suspended = addUser(QStringLiteral("suspended"));
        admin = addUser(QStringLiteral("admin"), true);
        setStatus(suspended, UserStatus::Suspended);

        // The id is drawn ahead of the room, since each membership handed to createRoom() below
        // already has to carry it.
        publicRoom = engine()->roomEngine()->nextRoomId();
        // Carol separates the general right from the single directions: with all four granted, a
        // denial for her can come only from kCanUseIntercom.
        QMap<int, PermissionState::Value> carolStates { { kCanUseIntercom,
                                                            PermissionState::Denied },
            { kCanIntercomListen, PermissionState::Granted },
            { kCanIntercomTalk, PermissionState::Granted },
            { kCanIntercomWatchVideo, PermissionState::Granted },
            { kCanIntercomStreamVideo, PermissionState::Granted } };
        // Creates the room directly and with its memberships, so that bob and carol have their
        // personal permissions from the start.
        engine()->roomEngine()->createRoom(
            Room(publicRoom, RoomType::Public, QStringLiteral("public"), RoomProperties(), 1, 2),
            UserToRoomRelationSet(QList<UserToRoomRelation> { membership(alice, publicRoom),
                membership(
                    bob, publicRoom, denying({ kCanSendNudge, kCanShareScreen, kCanIntercomTalk })),
                membership(
                    carol, publicRoom, roomPermissions(carolStates, PermissionState::Inherited)),
                membership(suspended, publicRoom) }));
        privateRoom = addPrivateRoom(alice, dan);
        // The other member is the suspended one, which lets the cases show that in a private room
        // his state matters for alice's call.
        privateRoomWithSuspended = addPrivateRoom(alice, suspended);
        privateRoomAdminAndPlain = addPrivateRoom(admin, alice);
    }

    // Without a third argument the relation carries default permissions. The second test of events
    // relies on this to wipe bob's denials by storing a fresh relation.
    static UserToRoomRelation membership(
        qint64 userId, qint64 roomId, const RoomPermissions& personal = RoomPermissions())
    {
        UserToRoomRelationProperties properties;
        properties.setPersonalRoomPermissions(personal);
        return UserToRoomRelation(userId, roomId, properties);
    }

    // Rebuilds the user with one field replaced and stores him through the engine. Going through
    // updateUser() matters: that is what makes existing watchers decide again.
    void setStatus(qint64 userId, UserStatus::Value status)
    {
        const User user = engine()->userEngine()->findUserByUserId(userId);
        engine()->userEngine()->updateUser(
            User(user.userId(), user.userName(), user.passwordHash(), status, user.isAdmin(),
                user.properties(), user.createdUtcMillis(), user.lastModifiedUtcMillis()));
    }

    qint64 roomOf(Place place) const
    {
        switch (place) {
        case Place::PublicRoom:
            return publicRoom;
        case Place::PrivateRoom:
            return privateRoom;
        case Place::PrivateRoomWithSuspended:
            return privateRoomWithSuspended;
        case Place::PrivateRoomAdminAndPlain:
            return privateRoomAdminAndPlain;
        case Place::MissingRoom:
            // An id no room has in this fixture, for the cases that ask about a missing room.
            return 9999;
        }
        return 0;
    }

    // Zero until SetUp() has run; case tables therefore use Who and Place instead of these fields.
    qint64 alice = 0, bob = 0, carol = 0, dan = 0, outsider = 0, suspended = 0, admin = 0;
    qint64 publicRoom = 0, privateRoom = 0, privateRoomWithSuspended = 0,
           privateRoomAdminAndPlain = 0;
};

// Has no entry for dan, who is there just as the other member of a private room.
enum class Who { Alice, Bob, Carol, Outsider, Suspended, Admin };

struct CallCase
{
    const char* name;
    Rule rule;
    Who who;
    Place place;
    bool granted;
};

// Adds WithParamInterface instead of deriving from TestWithParam, because the fixture already
// brings in ::testing::Test and a second copy of that base would be ambiguous.
class CallAndIntercomRulesTest : public CallAndIntercomFixture,
                                 public ::testing::WithParamInterface<CallCase>
{
protected:
    // The counterpart of roomOf() for users: maps the table's name to the id assigned in SetUp().
    qint64 userOf(Who who) const
    {
        switch (who) {
        case Who::Alice:
            return alice;
        case Who::Bob:
            return bob;
        case Who::Carol:
            return carol;
        case Who::Outsider:
            return outsider;
        case Who::Suspended:
            return suspended;
        case Who::Admin:
            return admin;
        }
        return 0;
    }
};

// Comparing with a whole Permission checks two things at once, the decision and the empty reason.
TEST_P(CallAndIntercomRulesTest, Decides)
{
    const CallCase& c = GetParam();
    std::unique_ptr<PermissionWatcher> watcher(
        makeRule(c.rule, roomOf(c.place), userOf(c.who), engine()));
    // None of these rules gives a reason.
    EXPECT_EQ(watcher->permission(), Permission(c.granted, QString()));
    // A clone with a null parent belongs to the caller. It has to reach the same decision from its
    // own copy of the room and requester.
    std::unique_ptr<PermissionWatcher> clone(watcher->clone(nullptr));
    EXPECT_EQ(clone->permission(), watcher->permission());
}

// Some rows make sense as pairs. Alice may call in the public room although a suspended user is a
// member there, but not in the private room she shares with him. Bob lacks the right to talk and
// so cannot call, yet he can listen and stream video. Carol has the four directions and fails in
// each of them for want of the intercom itself.
INSTANTIATE_TEST_SUITE_P(Rules, CallAndIntercomRulesTest,
    ::testing::Values(
        CallCase { "CallInPublicRoom", Rule::Call, Who::Alice, Place::PublicRoom, true },
        CallCase { "CallWithoutTalk", Rule::Call, Who::Bob, Place::PublicRoom, false },
        CallCase { "CallWithoutIntercom", Rule::Call, Who::Carol, Place::PublicRoom, false },
        CallCase { "CallByNonMember", Rule::Call, Who::Outsider, Place::PublicRoom, false },
        CallCase { "CallBySuspendedMember", Rule::Call, Who::Suspended, Place::PublicRoom, false },
        CallCase { "CallInMissingRoom", Rule::Call, Who::Alice, Place::MissingRoom, false },
        CallCase { "CallInPrivateRoom", Rule::Call, Who::Alice, Place::PrivateRoom, true },
        CallCase { "CallToSuspendedMember", Rule::Call, Who::Alice, Place::PrivateRoomWithSuspended,
            false },
        CallCase { "CallByAdminInPrivateRoom", Rule::Call, Who::Admin,
            Place::PrivateRoomAdminAndPlain, true },
        CallCase { "NudgeGranted", Rule::Nudge, Who::Alice, Place::PublicRoom, true },
        CallCase { "NudgeDenied", Rule::Nudge, Who::Bob, Place::PublicRoom, false },
        CallCase { "NudgeByNonMember", Rule::Nudge, Who::Outsider, Place::PublicRoom, false },
        CallCase { "ScreenGranted", Rule::Screen, Who::Alice, Place::PublicRoom, true },
        CallCase { "ScreenDenied", Rule::Screen, Who::Bob, Place::PublicRoom, false },
        CallCase { "ScreenInPrivateRoom", Rule::Screen, Who::Alice, Place::PrivateRoom, true },
        CallCase { "ListenGranted", Rule::Listen, Who::Alice, Place::PublicRoom, true },
        CallCase { "ListenWithoutTalk", Rule::Listen, Who::Bob, Place::PublicRoom, true },
        CallCase { "ListenWithoutIntercom", Rule::Listen, Who::Carol, Place::PublicRoom, false },
        CallCase {
            "ListenBySuspendedMember", Rule::Listen, Who::Suspended, Place::PublicRoom, false },
        CallCase { "TalkGranted", Rule::Talk, Who::Alice, Place::PublicRoom, true },
        CallCase { "TalkDenied", Rule::Talk, Who::Bob, Place::PublicRoom, false },
        CallCase { "TalkWithoutIntercom", Rule::Talk, Who::Carol, Place::PublicRoom, false },
        CallCase { "WatchVideoGranted", Rule::WatchVideo, Who::Alice, Place::PublicRoom, true },
        CallCase {
            "WatchVideoWithoutIntercom", Rule::WatchVideo, Who::Carol, Place::PublicRoom, false },
        CallCase { "StreamVideoGranted", Rule::StreamVideo, Who::Bob, Place::PublicRoom, true },
        CallCase {
            "StreamVideoWithoutIntercom", Rule::StreamVideo, Who::Carol, Place::PublicRoom, false },
        CallCase {
            "StreamVideoInMissingRoom", Rule::StreamVideo, Who::Alice, Place::MissingRoom, false }),
    [](const ::testing::TestParamInfo<CallCase>& info) { return info.param.name; });

class CallAndIntercomEventsTest : public CallAndIntercomFixture
{
};

TEST_F(CallAndIntercomEventsTest, CallDecidesAgainWhenOtherMemberChanges)
{
    CanCallPermissionWatcher watcher(privateRoomWithSuspended, alice, engine());
    // Attached after construction, so the first decision is not counted and the count below stems
    // from the status change alone.
    QSignalSpy spy(&watcher, &PermissionWatcher::changed);
    ASSERT_TRUE(watcher.permission().isDenied());
    // The changed user is not the requester but the other member of the private room, so the
    // watcher has to follow him as well.
    setStatus(suspended, UserStatus::Active);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(watcher.permission().isGranted());
}

// Keeps two watchers on the same room to show which change reaches which of them. A new membership
// for bob concerns his watcher alone, while new basic permissions concern both.
TEST_F(CallAndIntercomEventsTest, DirectionDecidesAgainOnMembershipAndBasicPermissions)
{
    IntercomTalkPermissionWatcher bobTalk(publicRoom, bob, engine());
    IntercomListenPermissionWatcher aliceListen(publicRoom, alice, engine());
    QSignalSpy bobSpy(&bobTalk, &PermissionWatcher::changed);
    QSignalSpy aliceSpy(&aliceListen, &PermissionWatcher::changed);

    // Replaces bob's relation by one without personal permissions. His denial of talking
    // disappears with it, and the decision turns from denied to granted.
    engine()->userToRoomRelationEngine()->updateUserToRoomRelation(membership(bob, publicRoom));
    EXPECT_EQ(bobSpy.count(), 1);
    EXPECT_TRUE(bobTalk.permission().isGranted());
    EXPECT_EQ(aliceSpy.count(), 0);

    // Denies the intercom for public rooms in general and grants the rest. Neither user has a
    // personal permission against or for it, so both turn to denied.
    engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(roomPermissions(
        { { kCanUseIntercom, PermissionState::Denied } }, PermissionState::Granted));
    EXPECT_EQ(aliceSpy.count(), 1);
    EXPECT_TRUE(aliceListen.permission().isDenied());
    // The spy adds up over the whole test: one signal from the membership and one from the basic
    // permissions.
    EXPECT_EQ(bobSpy.count(), 2);
}

// Counts its decisions after construction, to show which events it decides again on.
class CountingListenWatcher : public IntercomListenPermissionWatcher
{
public:
    using IntercomListenPermissionWatcher::IntercomListenPermissionWatcher;
    // The decision taken inside the base class constructor does not arrive here, because virtual
    // calls do not reach a derived class that is not yet constructed. Hence the counter needs no
    // reset before use.
    Permission determinePermission() const override
    {
        ++decisions;
        return IntercomListenPermissionWatcher::determinePermission();
    }
    // Mutable because determinePermission() is const and still has to count.
    mutable int decisions = 0;
};

// Counts decisions instead of signals, since a needless decision with an unchanged result would
// not be visible from outside.
TEST_F(CallAndIntercomEventsTest, IgnoresEventsOfOtherRoomsAndUsers)
{
    CountingListenWatcher watcher(publicRoom, alice, engine());
    // Dan and outsider are not members of the watched room, so neither the message nor the
    // suspension that follows has a bearing on alice.
    const qint64 otherRoom = addPublicRoom({ dan, outsider });
    addTextMessage(dan, otherRoom);
    setStatus(outsider, UserStatus::Suspended);
    EXPECT_EQ(watcher.decisions, 0);
    // Even a message by the watched user in the watched room is no reason to decide again.
    addTextMessage(alice, publicRoom);
    EXPECT_EQ(watcher.decisions, 0);
    // Proves that the watcher is alive and that the zeros above are not just a missing connection.
    setStatus(alice, UserStatus::Suspended);
    EXPECT_EQ(watcher.decisions, 1);
    EXPECT_TRUE(watcher.permission().isDenied());
}

// Each of the four room sets in a summary is filtered by its own rule, so a room can vanish from
// one set and stay in the others.
TEST_F(CallAndIntercomEventsTest, SummaryKeepsOnlyGrantedRooms)
{
    EXPECT_TRUE(
        IntercomPermissionUtil::removeNonGrantedIntercomSummary(engine(), UserIntercomSummary())
            .isNull());

    // Contains a room that does not exist; it has to drop out like a room without permission.
    const FlatSet<qint64> rooms { publicRoom, privateRoom, 9999 };
    const UserIntercomSummary aliceSummary
        = IntercomPermissionUtil::removeNonGrantedIntercomSummary(
            engine(), UserIntercomSummary(alice, rooms, rooms, rooms, rooms));
    const FlatSet<qint64> kept { publicRoom, privateRoom };
    EXPECT_EQ(aliceSummary, UserIntercomSummary(alice, kept, kept, kept, kept));

    const FlatSet<qint64> onlyPublic { publicRoom };
    const UserIntercomSummary bobSummary = IntercomPermissionUtil::removeNonGrantedIntercomSummary(
        engine(), UserIntercomSummary(bob, onlyPublic, onlyPublic, onlyPublic, onlyPublic));
    // Bob's personal denial of talking empties the second set, while the public room stays in the
    // other three.
    EXPECT_EQ(bobSummary, UserIntercomSummary(bob, onlyPublic, {}, onlyPublic, onlyPublic));

    // After leaving the public room, alice keeps just the private one. The helper therefore judges
    // by the state at the time of the call.
    engine()->userToRoomRelationEngine()->deleteUserToRoomRelationByUserIdAndRoomId(
        alice, publicRoom);
    const FlatSet<qint64> privateOnly { privateRoom };
    EXPECT_EQ(IntercomPermissionUtil::removeNonGrantedIntercomSummary(
                  engine(), UserIntercomSummary(alice, rooms, rooms, rooms, rooms)),
        UserIntercomSummary(alice, privateOnly, privateOnly, privateOnly, privateOnly));

    // Empty sets are not the same as no summary: the result still names carol and is not null.
    const UserIntercomSummary empty = IntercomPermissionUtil::removeNonGrantedIntercomSummary(
        engine(), UserIntercomSummary(carol, {}, {}, {}, {}));
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty, UserIntercomSummary(carol, {}, {}, {}, {}));
}

} // namespace
