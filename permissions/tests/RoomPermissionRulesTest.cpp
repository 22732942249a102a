/*
 * Runs the rules about rooms and their members through one table. Each row holds a name, a
 * function that prepares the World and builds the rule, and the expected outcome: a grant, a
 * denial without text or a denial with a reason. The function must change the data before it calls
 * make(), since a rule decides while it is constructed. Reasons built from ids are given as
 * functions of the World, whose ids are known only once it exists. The test at the end stands
 * apart because it follows one watcher through several changes.
 */
#include "engine/src/EngineError.h"
#include "permissions/src/AddUserToPublicRoomPermissionWatcher.h"
#include "permissions/src/AddUserToPublicRoomsPermissionWatcher.h"
#include "permissions/src/CanUserSelfAddToRoomPermissionWatcher.h"
#include "permissions/src/CanUserSelfRemoveFromRoomPermissionWatcher.h"
#include "permissions/src/ClonePublicRoomPermissionWatcher.h"
#include "permissions/src/CreatePrivateRoomPermissionWatcher.h"
#include "permissions/src/CreatePublicRoomPermissionWatcher.h"
#include "permissions/src/DeleteRoomPermissionWatcher.h"
#include "permissions/src/ModeratePublicRoomPermissionWatcher.h"
#include "permissions/src/ReadRoomContentPermissionWatcher.h"
#include "permissions/src/RemoveUserFromPublicRoomPermissionWatcher.h"
#include "permissions/src/SetPublicRoomModeratorPermissionWatcher.h"
#include "permissions/src/SetRoomPinnedOrArchivedOrMutedPermissionWatcher.h"
#include "permissions/tests/PermissionRulesFixture.h"
#include "test_support/src/LogCapture.h"

#include <QSignalSpy>

using namespace permissions_test;

namespace {

// Set on a user's personal level, this denies creating private and public rooms and leaves the
// other five rights to the basic level.
const GlobalPermissions kNoRoomCreation(PermissionState::Denied, PermissionState::Denied,
    PermissionState::Inherited, PermissionState::Inherited, PermissionState::Inherited,
    PermissionState::Inherited, PermissionState::Inherited);

// The reason expected when a rule looks up a membership that does not exist. It is built from both
// ids, so a row also fixes whose membership the rule asked for.
QString notMember(qint64 userId, qint64 roomId)
{
    return EngineError::msgUserToRoomRelationNotFound(userId, roomId);
}

const RuleCase kRoomCases[] = {
    { "CreatePublicRoomGranted",
        [](World& w) { return make<CreatePublicRoomPermissionWatcher>(w.alice, w.engine()); },
        grants() },
    { "CreatePublicRoomWithoutRight",
        [](World& w) {
            // By default alice may create public rooms, as the row before shows, so this personal
            // denial alone decides.
            w.setUser(w.alice, false, UserStatus::Active, kNoRoomCreation);
            return make<CreatePublicRoomPermissionWatcher>(w.alice, w.engine());
        },
        deniesSilently() },
    { "CreatePrivateRoomWithYourselfEvenAdmin",
        [](World& w) {
            // The partner comes first and the requester second. Here both are the admin, whose
            // rights do not lift the ban on a chat with oneself.
            return make<CreatePrivateRoomPermissionWatcher>(w.admin, w.admin, w.engine());
        },
        denies("Private chat with yourself") },
    { "CreatePrivateRoomAlreadyShared",
        [](World& w) {
            // The two already share privateRoom, and a second private room for the same pair is
            // refused.
            return make<CreatePrivateRoomPermissionWatcher>(w.bob, w.alice, w.engine());
        },
        deniesSilently() },
    { "CreatePrivateRoomWithNewPartner",
        [](World& w) {
            // No private room joins carol and alice yet, so the check for an existing one passes.
            return make<CreatePrivateRoomPermissionWatcher>(w.carol, w.alice, w.engine());
        },
        grants() },
    { "CreatePrivateRoomAnyPartner",
        [](World& w) { return make<CreatePrivateRoomPermissionWatcher>(-1, w.alice, w.engine()); },
        grants() },
    { "CreatePrivateRoomWithoutRight",
        [](World& w) {
            w.setUser(w.carol, false, UserStatus::Active, kNoRoomCreation);
            return make<CreatePrivateRoomPermissionWatcher>(-1, w.carol, w.engine());
        },
        deniesSilently() },
    { "DeleteRoomUnknownRequester",
        [](World& w) {
            // An id without a user leads to a denial with the engine's text, not to an exception
            // or a silent denial.
            return make<DeleteRoomPermissionWatcher>(w.publicRoom, World::kMissing, w.engine());
        },
        denies(
            [](const World&) { return EngineError::msgUserNotFoundByUserId(World::kMissing); }) },
    { "DeleteRoomSuspendedAdmin",
        [](World& w) {
            // The user status outranks the admin flag, which would otherwise grant the deletion.
            return make<DeleteRoomPermissionWatcher>(w.publicRoom, w.suspendedAdmin, w.engine());
        },
        denies("UserStatus must be active.") },
    { "DeleteRoomMissingRoom",
        [](World& w) {
            // The requester is known and active, so the missing room is what the reason has to
            // name.
            return make<DeleteRoomPermissionWatcher>(World::kMissing, w.alice, w.engine());
        },
        denies(
            [](const World&) { return EngineError::msgRoomNotFoundByRoomId(World::kMissing); }) },
    { "DeleteRoomAdminNotMember",
        [](World& w) {
            // The admin has no membership of this room, as ModerateAdminNotMember shows for the
            // same pair, but deleting does not ask an admin for one.
            return make<DeleteRoomPermissionWatcher>(w.selfServiceRoom, w.admin, w.engine());
        },
        grants() },
    { "DeleteRoomOutsider",
        [](World& w) {
            // For a requester who is not an admin the membership is needed, and its absence is the
            // reason given.
            return make<DeleteRoomPermissionWatcher>(w.publicRoom, w.outsider, w.engine());
        },
        denies([](const World& w) { return notMember(w.outsider, w.publicRoom); }) },
    { "DeleteRoomPrivateEitherMember",
        [](World& w) {
            // Membership of a private room is enough to delete it, while DeleteRoomPlainMember
            // shows that it is not enough in a public room.
            return make<DeleteRoomPermissionWatcher>(w.privateRoom, w.bob, w.engine());
        },
        grants() },
    { "DeleteRoomModerator",
        [](World& w) {
            return make<DeleteRoomPermissionWatcher>(w.publicRoom, w.moderator, w.engine());
        },
        grants() },
    { "DeleteRoomPlainMember",
        [](World& w) {
            // This text is the outcome for a member of a public room who is neither moderator nor
            // admin. ChangeOfReasonAloneIsSignalled in PermissionWatcherTest.cpp expects the same
            // words, so a change to them affects both files.
            return make<DeleteRoomPermissionWatcher>(w.publicRoom, w.alice, w.engine());
        },
        denies("Unhandled RoomType:Public") },
    { "ClonePublicRoomMissing",
        [](World& w) {
            return make<ClonePublicRoomPermissionWatcher>(World::kMissing, w.alice, w.engine());
        },
        denies(
            [](const World&) { return EngineError::msgRoomNotFoundByRoomId(World::kMissing); }) },
    { "ClonePrivateRoom",
        [](World& w) {
            // As a member of this room with the right to create rooms, alice fails on the room
            // type alone.
            return make<ClonePublicRoomPermissionWatcher>(w.privateRoom, w.alice, w.engine());
        },
        denies("Only Public room can be cloned") },
    { "ClonePublicRoomOutsider",
        [](World& w) {
            return make<ClonePublicRoomPermissionWatcher>(w.publicRoom, w.outsider, w.engine());
        },
        denies([](const World& w) { return notMember(w.outsider, w.publicRoom); }) },
    { "ClonePublicRoomWithoutRight",
        [](World& w) {
            // The personal denial that blocks creating a room blocks cloning one too, although
            // alice is a member of the source.
            w.setUser(w.alice, false, UserStatus::Active, kNoRoomCreation);
            return make<ClonePublicRoomPermissionWatcher>(w.publicRoom, w.alice, w.engine());
        },
        deniesSilently() },
    { "ClonePublicRoomMember",
        [](World& w) {
            return make<ClonePublicRoomPermissionWatcher>(w.publicRoom, w.alice, w.engine());
        },
        grants() },
    { "ModerateSuspendedAdmin",
        [](World& w) {
            return make<ModeratePublicRoomPermissionWatcher>(
                w.publicRoom, w.suspendedAdmin, w.engine());
        },
        denies("UserStatus must be active.") },
    { "ModerateAdminNotMember",
        [](World& w) {
            // Unlike deletion, moderating needs a membership even from an admin.
            return make<ModeratePublicRoomPermissionWatcher>(
                w.selfServiceRoom, w.admin, w.engine());
        },
        denies([](const World& w) { return notMember(w.admin, w.selfServiceRoom); }) },
    { "ModeratePrivateRoom",
        [](World& w) {
            // The requester belongs to the room, so the denial comes from its type and not from a
            // missing membership.
            return make<ModeratePublicRoomPermissionWatcher>(w.privateRoom, w.alice, w.engine());
        },
        denies("The meeting room type expected.") },
    { "ModerateAsModerator",
        [](World& w) {
            return make<ModeratePublicRoomPermissionWatcher>(w.publicRoom, w.moderator, w.engine());
        },
        grants() },
    { "ModerateAsAdminMember",
        [](World& w) {
            // RevokeLastModerator treats w.moderator as the last moderator of this room, so the
            // admin is a member without that flag. The admin flag takes its place.
            return make<ModeratePublicRoomPermissionWatcher>(w.publicRoom, w.admin, w.engine());
        },
        grants() },
    { "ModerateAsPlainMember",
        [](World& w) {
            return make<ModeratePublicRoomPermissionWatcher>(w.publicRoom, w.alice, w.engine());
        },
        denies("Moderator or admin rights required") },
    { "AddUserByModerator",
        [](World& w) {
            // The arguments are the user to add, the room, the requester, the engine and a flag
            // that skips the check whether the user exists.
            return make<AddUserToPublicRoomPermissionWatcher>(
                w.outsider, w.publicRoom, w.moderator, w.engine(), false);
        },
        grants() },
    { "AddUserByPlainMember",
        [](World& w) {
            // Neither way is open: alice does not moderate the room, and its self-add option is
            // off.
            return make<AddUserToPublicRoomPermissionWatcher>(
                w.outsider, w.publicRoom, w.alice, w.engine(), false);
        },
        deniesSilently() },
    { "AddHimselfWhereSelfAddIsOn",
        [](World& w) {
            // User and requester are the same and the room lets users add themselves, so bob needs
            // no moderator rights.
            return make<AddUserToPublicRoomPermissionWatcher>(
                w.bob, w.selfServiceRoom, w.bob, w.engine(), false);
        },
        grants() },
    { "AddOtherUserThroughSelfAddIsDenied",
        [](World& w) {
            // Same room and same user as before, but alice asks. The self-add option covers a
            // requester who adds himself, not one who adds others.
            return make<AddUserToPublicRoomPermissionWatcher>(
                w.bob, w.selfServiceRoom, w.alice, w.engine(), false);
        },
        deniesSilently() },
    { "AddMissingUser",
        [](World& w) {
            // The requester may add users here, so the denial comes from the unknown id.
            return make<AddUserToPublicRoomPermissionWatcher>(
                World::kMissing, w.publicRoom, w.moderator, w.engine(), false);
        },
        denies("User is not exists") },
    { "AddMissingUserWithSkipFlag",
        [](World& w) {
            // With true as the last argument the unknown user is let through, and the outcome
            // rests on the moderator's rights.
            return make<AddUserToPublicRoomPermissionWatcher>(
                World::kMissing, w.publicRoom, w.moderator, w.engine(), true);
        },
        grants() },
    { "AddUserAlreadyInRoom",
        [](World& w) {
            return make<AddUserToPublicRoomPermissionWatcher>(
                w.alice, w.publicRoom, w.moderator, w.engine(), false);
        },
        denies("User is already in Room") },
    { "AddToRoomsStopsAtFirstDenial",
        [](World& w) {
            // The moderator may add to both rooms; alice is already in the second.
            return make<AddUserToPublicRoomsPermissionWatcher>(w.alice,
                FlatSet<qint64>({ w.publicRoom, w.selfServiceRoom }), w.moderator, w.engine(),
                false);
        },
        denies("User is already in Room") },
    { "AddToRoomsAllGranted",
        [](World& w) {
            // The single-room checks pass for both rooms, as the outsider is in neither and the
            // requester moderates both, so the whole set is granted.
            return make<AddUserToPublicRoomsPermissionWatcher>(w.outsider,
                FlatSet<qint64>({ w.publicRoom, w.selfServiceRoom }), w.moderator, w.engine(),
                false);
        },
        grants() },
    { "AddToNoRooms",
        [](World& w) {
            // An empty set is granted although alice may not add anybody to publicRoom: without a
            // room there is nothing to deny. Such a grant therefore says nothing about the
            // requester's rights.
            return make<AddUserToPublicRoomsPermissionWatcher>(
                w.outsider, FlatSet<qint64>(), w.alice, w.engine(), false);
        },
        grants() },
    { "RemoveByPlainMember",
        [](World& w) {
            return make<RemoveUserFromPublicRoomPermissionWatcher>(
                w.bob, w.publicRoom, w.alice, w.engine());
        },
        deniesSilently() },
    { "RemoveNonMember",
        [](World& w) {
            // The reason names the user to be removed. The requester is a member and moderator, so
            // his own check has passed.
            return make<RemoveUserFromPublicRoomPermissionWatcher>(
                w.outsider, w.publicRoom, w.moderator, w.engine());
        },
        denies([](const World& w) { return notMember(w.outsider, w.publicRoom); }) },
    { "RemoveLastModeratorHimself",
        [](World& w) {
            // His rights would allow the removal, but publicRoom would be left with 1 - 1 = 0
            // moderators.
            return make<RemoveUserFromPublicRoomPermissionWatcher>(
                w.moderator, w.publicRoom, w.moderator, w.engine());
        },
        denies("Removing last Moderator from Public Room is forbidden") },
    { "RemoveOneOfTwoModerators",
        [](World& w) {
            // This room has two moderators, so 2 - 1 = 1 remains and the guard on the last one
            // does not apply.
            return make<RemoveUserFromPublicRoomPermissionWatcher>(
                w.secondModerator, w.selfServiceRoom, w.moderator, w.engine());
        },
        grants() },
    { "RemoveHimselfWithoutSelfRemove",
        [](World& w) {
            // The self-remove option is off in publicRoom, and a plain member has no other right
            // to take out a user, himself included.
            return make<RemoveUserFromPublicRoomPermissionWatcher>(
                w.alice, w.publicRoom, w.alice, w.engine());
        },
        deniesSilently() },
    { "RemoveHimselfWithSelfRemove",
        [](World& w) {
            // Same user as before, but this room has the self-remove option on, which replaces the
            // moderator rights.
            return make<RemoveUserFromPublicRoomPermissionWatcher>(
                w.alice, w.selfServiceRoom, w.alice, w.engine());
        },
        grants() },
    { "RemoveMemberByModerator",
        [](World& w) {
            return make<RemoveUserFromPublicRoomPermissionWatcher>(
                w.bob, w.publicRoom, w.moderator, w.engine());
        },
        grants() },
    { "SelfAddMissingRoom",
        [](World& w) {
            return make<CanUserSelfAddToRoomPermissionWatcher>(World::kMissing, w.bob, w.engine());
        },
        denies(
            [](const World&) { return EngineError::msgRoomNotFoundByRoomId(World::kMissing); }) },
    { "SelfAddPrivateRoom",
        [](World& w) {
            // The room type is checked for admins too, although the next row shows that an admin
            // is otherwise granted.
            return make<CanUserSelfAddToRoomPermissionWatcher>(w.privateRoom, w.admin, w.engine());
        },
        denies("Only RoomType::Public is allowed") },
    { "SelfAddAdmin",
        [](World& w) {
            // The self-add option is off in this room, as the next row shows, so the grant comes
            // from the admin flag.
            return make<CanUserSelfAddToRoomPermissionWatcher>(w.publicRoom, w.admin, w.engine());
        },
        grants() },
    { "SelfAddOptionOff",
        [](World& w) {
            return make<CanUserSelfAddToRoomPermissionWatcher>(
                w.publicRoom, w.outsider, w.engine());
        },
        deniesSilently() },
    { "SelfAddOptionOn",
        [](World& w) {
            return make<CanUserSelfAddToRoomPermissionWatcher>(
                w.selfServiceRoom, w.outsider, w.engine());
        },
        grants() },
    { "SelfRemovePrivateRoom",
        [](World& w) {
            return make<CanUserSelfRemoveFromRoomPermissionWatcher>(
                w.privateRoom, w.alice, w.engine());
        },
        denies("Only RoomType::Public is allowed") },
    { "SelfRemoveModerator",
        [](World& w) {
            // Granted although the option is off and he is the last moderator. This rule does not
            // guard the last moderator; the removal rule does, as RemoveLastModeratorHimself shows
            // for the same user and room.
            return make<CanUserSelfRemoveFromRoomPermissionWatcher>(
                w.publicRoom, w.moderator, w.engine());
        },
        grants() },
    { "SelfRemoveAdminNotMember",
        [](World& w) {
            // The admin is granted without a membership, so a grant from this rule does not prove
            // that there is one to remove.
            return make<CanUserSelfRemoveFromRoomPermissionWatcher>(
                w.selfServiceRoom, w.admin, w.engine());
        },
        grants() },
    { "SelfRemoveOptionOff",
        [](World& w) {
            return make<CanUserSelfRemoveFromRoomPermissionWatcher>(
                w.publicRoom, w.alice, w.engine());
        },
        deniesSilently() },
    { "SetModeratorByOutsider",
        [](World& w) {
            // The arguments are the room, the target user, the wanted moderator flag, the
            // requester and the engine. The target is a member, so the missing membership in the
            // reason is the requester's.
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.publicRoom, w.alice, true, w.outsider, w.engine());
        },
        denies([](const World& w) { return notMember(w.outsider, w.publicRoom); }) },
    { "SetModeratorByPlainMember",
        [](World& w) {
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.publicRoom, w.bob, true, w.alice, w.engine());
        },
        denies("Room moderator or Admin privilege required") },
    { "SetModeratorInPrivateRoom",
        [](World& w) {
            // Gives alice the moderator flag, so that missing rights cannot be the cause of the
            // denial and the room type decides.
            w.setMembership(w.alice, w.privateRoom, true);
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.privateRoom, w.bob, true, w.alice, w.engine());
        },
        denies("Cannot set moderator for private room.") },
    { "SetModeratorTargetNotMember",
        [](World& w) {
            // This time the requester passes and the reason names the target, who has to be a
            // member before he can become moderator.
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.publicRoom, w.outsider, true, w.moderator, w.engine());
        },
        denies([](const World& w) { return notMember(w.outsider, w.publicRoom); }) },
    { "SetModeratorAlreadyModerator",
        [](World& w) {
            // Setting the flag to the value it already has is denied, not treated as a harmless
            // repeat. The next row shows the same for revoking.
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.publicRoom, w.moderator, true, w.admin, w.engine());
        },
        denies("The target user is already moderator") },
    { "RevokeModeratorNotModerator",
        [](World& w) {
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.publicRoom, w.bob, false, w.moderator, w.engine());
        },
        denies("The target user is already not moderator") },
    { "SetModeratorGranted",
        [](World& w) {
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.publicRoom, w.bob, true, w.moderator, w.engine());
        },
        grants() },
    { "RevokeLastModerator",
        [](World& w) {
            // The admin has the rights, and the target is a moderator, but revoking would leave
            // the room with none.
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.publicRoom, w.moderator, false, w.admin, w.engine());
        },
        denies("Cannot disable the last moderator in this room.") },
    { "RevokeOneOfTwoModerators",
        [](World& w) {
            // One moderator takes the flag from the other, and since the requester keeps his own,
            // the room still has one.
            return make<SetPublicRoomModeratorPermissionWatcher>(
                w.selfServiceRoom, w.moderator, false, w.secondModerator, w.engine());
        },
        grants() },
    { "PinAsMember",
        [](World& w) {
            return make<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(
                w.publicRoom, w.alice, w.engine());
        },
        grants() },
    { "PinMissingRoom",
        [](World& w) {
            // Unlike DeleteRoomMissingRoom, this denial carries no reason. The test at the end of
            // the file shows for a missing membership that the text goes to the log instead.
            return make<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(
                World::kMissing, w.alice, w.engine());
        },
        deniesSilently() },
    { "PinAsOutsider",
        [](World& w) {
            return make<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(
                w.publicRoom, w.outsider, w.engine());
        },
        deniesSilently() },
    { "ReadRoomAsMember",
        [](World& w) {
            return make<ReadRoomContentPermissionWatcher>(w.privateRoom, w.bob, w.engine());
        },
        grants() },
    { "ReadRoomAsAdminNotMember",
        [](World& w) {
            // Reading has no exception for admins: without a membership the reason is the one an
            // ordinary outsider would get.
            return make<ReadRoomContentPermissionWatcher>(w.privateRoom, w.admin, w.engine());
        },
        denies([](const World& w) { return notMember(w.admin, w.privateRoom); }) },
};

} // namespace

TEST_P(RuleTable, Decides) { check(); }

// The prefix and ruleCaseName together form the test names, so a failure points to its row.
INSTANTIATE_TEST_SUITE_P(RoomRules, RuleTable, ::testing::ValuesIn(kRoomCases), ruleCaseName);

TEST(SetRoomPinnedOrArchivedOrMutedPermissionWatcher,
    LogsMissingMembershipAndRedecidesOnlyOnItsRoomsMembershipUpdates)
{
    World w;
    // Created before the watcher, which logs the missing membership from its constructor.
    test_support::LogCapture log;
    SetRoomPinnedOrArchivedOrMutedPermissionWatcher watcher(w.publicRoom, w.outsider, w.engine());
    EXPECT_EQ(
        log.criticalCount(EngineError::msgUserToRoomRelationNotFound(w.outsider, w.publicRoom)), 1);
    QSignalSpy spy(&watcher, &PermissionWatcher::changed);
    // Joining is no membership update: the watcher does not notice.
    w.join(w.outsider, w.publicRoom);
    // permission() returns the last decision and does not ask the rule again. The outsider is a
    // member by now, yet the denial stays until an event arrives.
    EXPECT_TRUE(watcher.permission().isDenied());
    EXPECT_EQ(spy.count(), 0);
    // An update of anybody's membership of another room is ignored, of this room re-decides.
    w.setMembership(w.alice, w.selfServiceRoom, false);
    EXPECT_EQ(spy.count(), 0);
    w.setMembership(w.alice, w.publicRoom, false);
    // The update of alice's membership causes a new decision, which finds the outsider's
    // membership from the earlier join() and grants.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(watcher.permission().isGranted());
}
