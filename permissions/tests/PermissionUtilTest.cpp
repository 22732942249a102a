/*
 * Pins how PermissionUtil folds the basic, room and personal levels into one final set of rights,
 * and how consistentForPermissionWatchers() withdraws rights that depend on a denied one. The
 * fixture tests change the data of the World first and then ask through roomOf() or globalOf().
 * The consistency tests need no engine, since they pass permission values straight in.
 */
#include "permissions/src/PermissionUtil.h"

#include "permissions/tests/PermissionRulesFixture.h"

using namespace permissions_test;

namespace {

class PermissionUtilTest : public ::testing::Test
{
protected:
    RoomPermissions roomOf(qint64 userId, qint64 roomId)
    {
        return PermissionUtil::finalPersonalRoomPermissions(userId, roomId, w.engine());
    }
    GlobalPermissions globalOf(qint64 userId)
    {
        return PermissionUtil::finalPersonalGlobalPermissions(userId, w.engine());
    }
    // gtest builds a new fixture object for each test, so each one starts from a newly constructed
    // World.
    World w;
};

TEST_F(PermissionUtilTest, SuspendedAdminGetsEverythingDenied)
{
    // Suspension outranks the admin flag, and an id without a user yields a full denial rather
    // than an error.
    EXPECT_EQ(globalOf(w.suspendedAdmin), GlobalPermissions::allDenied());
    EXPECT_EQ(roomOf(w.suspendedAdmin, w.publicRoom), RoomPermissions::allDenied());
    EXPECT_EQ(globalOf(World::kMissing), GlobalPermissions::allDenied());
}

TEST_F(PermissionUtilTest, AdminGetsAllOnlyInRoomsHeBelongsTo)
{
    // With the basic public level denying everything, the full grant below can only come from the
    // admin flag.
    w.setBasicPublic(roomPermissions(PermissionState::Denied));
    EXPECT_EQ(globalOf(w.admin), GlobalPermissions::allGranted());
    EXPECT_EQ(roomOf(w.admin, w.publicRoom), RoomPermissions::allGranted());
    EXPECT_EQ(roomOf(w.admin, w.privateRoom), RoomPermissions::allDenied());
    EXPECT_EQ(roomOf(w.alice, World::kMissing), RoomPermissions::allDenied());
}

TEST_F(PermissionUtilTest, PublicRoomChainsBasicRoomAndPersonalLevels)
{
    // The room's level restricts what the basic level grants.
    RoomProperties properties;
    // The listed rights get the state in the third argument and the others the state in the first.
    // Here that denies SendNudge and ShareScreen and leaves the rest to the basic level.
    properties.setSpecificRoomPermissions(roomPermissions(
        PermissionState::Inherited, { SendNudge, ShareScreen }, PermissionState::Denied));
    w.setRoom(w.publicRoom, properties);
    w.setBasicPublic(roomPermissions(PermissionState::Granted, { SeeRoomSidebar }));
    w.setMembership(w.alice, w.publicRoom, false,
        roomPermissions(
            PermissionState::Inherited, { SeeRoomSidebar, SendNudge }, PermissionState::Granted));
    // ShareScreen is Granted on the basic level, Denied by the room and Inherited on the personal
    // level, which gives Denied. Sending in the main thread is Inherited on both upper levels, so
    // the basic Granted stands.
    const RoomPermissions alice = roomOf(w.alice, w.publicRoom);
    EXPECT_EQ(alice.canShareScreen(), PermissionState::Denied);
    EXPECT_EQ(alice.canSendTextMessagesInMainThread(), PermissionState::Granted);
    // The moderator sees the basic permissions alone.
    w.setMembership(w.moderator, w.publicRoom, true, roomPermissions(PermissionState::Denied));
    // Neither the moderator's own denial of everything nor the room's denial of SendNudge and
    // ShareScreen has an effect, so SeeRoomSidebar is the one right still denied.
    EXPECT_EQ(roomOf(w.moderator, w.publicRoom),
        roomPermissions(PermissionState::Granted, { SeeRoomSidebar }));
}

TEST_F(PermissionUtilTest, PrivateRoomUsesBasicPrivatePermissionsOnly)
{
    w.engine()->serverPropertyEngine()->setBasicPrivateRoomPermissions(
        roomPermissions(PermissionState::Granted, { SendNudge }, PermissionState::Denied));
    // If private rooms consulted the personal level, this would empty the result. The basic
    // private set has to come back unchanged.
    w.setMembership(w.alice, w.privateRoom, false, roomPermissions(PermissionState::Denied));
    EXPECT_EQ(roomOf(w.alice, w.privateRoom),
        roomPermissions(PermissionState::Granted, { SendNudge }, PermissionState::Denied));
}

TEST_F(PermissionUtilTest, PersonalGlobalLevelOverridesBasicOne)
{
    // Only the first of the seven rights, creating private rooms, is set on the personal level.
    // Inherited keeps the basic value, which is why creating public rooms stays granted.
    w.setUser(w.alice, false, UserStatus::Active,
        GlobalPermissions(PermissionState::Denied, PermissionState::Inherited,
            PermissionState::Inherited, PermissionState::Inherited, PermissionState::Inherited,
            PermissionState::Inherited, PermissionState::Inherited));
    const GlobalPermissions alice = globalOf(w.alice);
    EXPECT_EQ(alice.canCreatePrivateRoom(), PermissionState::Denied);
    EXPECT_EQ(alice.canCreatePublicRoom(), PermissionState::Granted);
}

struct ConsistencyCase
{
    const char* name;
    // An initializer_list refers to its elements without owning them. The copies that ValuesIn()
    // makes point to the arrays behind kConsistencyCases, which live as long as that table,
    // whereas a copy of a row built in a local variable would be left dangling.
    std::initializer_list<RoomRight> denied;
    // Lists the rights that were denied from the start as well, because the whole result is
    // compared.
    std::initializer_list<RoomRight> expectedDenied;
};

// The dependencies run one way: denying SendMain takes EditOwnMain and AttachOwnMain with it,
// whereas denying EditOwnMain leaves SendMain granted.
const ConsistencyCase kConsistencyCases[] = {
    { "NothingDenied", {}, {} },
    { "NoMainThreadSending", { SendMain },
        { SendMain, EditOwnMain, AttachOwnMain, SendFilesMain, CreateIssues, CreateMeetings } },
    { "NoMainThreadEditing", { EditOwnMain }, { EditOwnMain, AttachOwnMain } },
    { "NoDiscussionSending", { SendDiscussion },
        { SendDiscussion, EditOwnDiscussion, AttachOwnDiscussion, SendFilesDiscussion } },
    { "NoDiscussionEditing", { EditOwnDiscussion }, { EditOwnDiscussion, AttachOwnDiscussion } },
    { "NoIntercomAlsoNoRecording", { UseIntercom },
        { UseIntercom, IntercomListen, IntercomTalk, IntercomWatchVideo, IntercomStreamVideo,
            RecordMeetings } },
    { "UnrelatedRightsStay", { ReactMain, SendNudge, ShareScreen, SeePresence },
        { ReactMain, SendNudge, ShareScreen, SeePresence } },
};

class RoomPermissionsConsistency : public ::testing::TestWithParam<ConsistencyCase>
{
};

TEST_P(RoomPermissionsConsistency, DeniesDependentRights)
{
    const ConsistencyCase& c = GetParam();
    EXPECT_EQ(PermissionUtil::consistentForPermissionWatchers(
                  roomPermissions(PermissionState::Granted, c.denied)),
        roomPermissions(PermissionState::Granted, c.expectedDenied));
}

INSTANTIATE_TEST_SUITE_P(PermissionUtil, RoomPermissionsConsistency,
    ::testing::ValuesIn(kConsistencyCases),
    [](const ::testing::TestParamInfo<ConsistencyCase>& info) {
        return std::string(info.param.name);
    });

TEST(PermissionUtil, InheritedBecomesDenied)
{
    // A final set has no level below it to inherit from, so a leftover Inherited has to come out
    // as Denied.
    EXPECT_EQ(PermissionUtil::consistentForPermissionWatchers(
                  roomPermissions(PermissionState::Inherited)),
        RoomPermissions::allDenied());
    EXPECT_EQ(PermissionUtil::consistentForPermissionWatchers(
                  globalPermissions(PermissionState::Inherited)),
        GlobalPermissions::allDenied());
}

TEST(PermissionUtil, NoPasswordChangeMeansNoTokenRenewal)
{
    // The fourth argument, the password right, is Inherited. It ends up Denied and takes token
    // renewal with it, although renewal was passed as Granted, so the dependency has to treat
    // Inherited like Denied.
    const GlobalPermissions result = PermissionUtil::consistentForPermissionWatchers(
        GlobalPermissions(PermissionState::Granted, PermissionState::Granted,
            PermissionState::Granted, PermissionState::Inherited, PermissionState::Granted,
            PermissionState::Granted, PermissionState::Granted));
    EXPECT_EQ(result.canChangePassword(), PermissionState::Denied);
    EXPECT_EQ(result.canRenewWebApiAccessToken(), PermissionState::Denied);
    EXPECT_EQ(result.canCreatePublicRoom(), PermissionState::Granted);
}

} // namespace
