// The moderator role and the requester's own archived, pinned and muted flags of a membership,
// from real clients through the processor of a real server.

#include "client_server_protocol/src/user_to_room_relation/SetPublicRoomModeratorRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomArchivedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomNotificationsMutedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomPinnedRequest.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "network_message_processor/rooms/tests/RoomsServerFixture.h"

#include <functional>

namespace rooms_test {
namespace {

using namespace client_server_protocol;

// Reads and writes memberships of the fixture's room straight through the engine, so a test can
// put a known state in place before a request and check the stored result without going by the
// answer alone.
class MembershipFlagRequestHandlersTest : public RoomsServerFixture
{
protected:
    UserToRoomRelationProperties stored(qint64 userId) const
    {
        return engine()
            ->userToRoomRelationEngine()
            ->findUserToRoomRelationByUserIdAndRoomId(userId, m_roomId)
            .properties();
    }
    void store(qint64 userId, const UserToRoomRelationProperties& properties)
    {
        engine()->userToRoomRelationEngine()->updateUserToRoomRelation(
            UserToRoomRelation(userId, m_roomId, properties));
    }
    // store() goes through updateUserToRoomRelation too, so a test that counts updates calls
    // forgetEngineEvents() after its own set-up writes.
    int updates() const
    {
        return int(engineEventsSinceSetUp().count(EngineEventType::UserToRoomRelationUpdated));
    }
    /// Flags as (archived, pinned, muted) for a compact table; the moderator role and personal
    /// permissions are set too, to show that they stay.
    static UserToRoomRelationProperties flags(bool archived, bool pinned, bool muted)
    {
        UserToRoomRelationProperties properties;
        properties.setIsModerator(true);
        properties.setIsArchived(archived);
        properties.setIsPinned(pinned);
        properties.setIsNotificationsMuted(muted);
        // Denied and Granted alternate over the 25 arguments and none is Inherited, so a handler
        // that put the personal permissions back to their defaults would fail the comparison.
        properties.setPersonalRoomPermissions(RoomPermissions(PermissionState::Denied,
            PermissionState::Granted, PermissionState::Denied, PermissionState::Granted,
            PermissionState::Denied, PermissionState::Granted, PermissionState::Denied,
            PermissionState::Granted, PermissionState::Denied, PermissionState::Granted,
            PermissionState::Denied, PermissionState::Granted, PermissionState::Denied,
            PermissionState::Granted, PermissionState::Denied, PermissionState::Granted,
            PermissionState::Denied, PermissionState::Granted, PermissionState::Denied,
            PermissionState::Granted, PermissionState::Denied, PermissionState::Granted,
            PermissionState::Denied, PermissionState::Granted, PermissionState::Denied));
        return properties;
    }
};

// Each row stores a membership, sends one request as alice and compares the complete property set
// afterwards, so a change to a flag the request does not name shows up as well.
TEST_F(MembershipFlagRequestHandlersTest, ArchivedPinnedAndMutedChangeOnlyTheirOwnFlags)
{
    enum Kind { Archive, Pin, Mute };
    struct Case
    {
        const char* name;
        UserToRoomRelationProperties before;
        Kind kind;
        bool value;
        UserToRoomRelationProperties after;
    };
    // Archived and pinned shut each other out: a request for one clears the other, whether its
    // value is true or false. In the second row (archived no, pinned yes, muted yes) with Archive
    // false ends as (no, no, yes): pinned is cleared, although archived was off before and stays
    // off. Muted is independent in both directions.
    const QList<Case> cases = {
        { "archiving a pinned room unpins it", flags(false, true, false), Archive, true,
            flags(true, false, false) },
        { "unarchiving a pinned room unpins it too", flags(false, true, true), Archive, false,
            flags(false, false, true) },
        { "pinning an archived room unarchives it", flags(true, false, false), Pin, true,
            flags(false, true, false) },
        { "unpinning an archived room unarchives it too", flags(true, false, true), Pin, false,
            flags(false, false, true) },
        { "muting leaves archived", flags(true, false, false), Mute, true,
            flags(true, false, true) },
        { "unmuting leaves pinned", flags(false, true, true), Mute, false,
            flags(false, true, false) },
        { "a value already stored is written all the same", flags(false, false, true), Mute, true,
            flags(false, false, true) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(m_alice, c.before);
        // Drops the event of the set-up write just above, so that the count checked below belongs
        // to the request alone.
        forgetEngineEvents();
        const int requestId = nextRequestId();
        // Held as the base type because the three requests have different response types, while
        // the checks after the switch are the same for them.
        QSharedPointer<Response> response;
        switch (c.kind) {
        case Archive:
            response = ask<SetRoomArchivedResponse>(m_aliceClient,
                SetRoomArchivedRequest(requestId, m_roomId, c.value),
                NetworkMessageType::SetRoomArchivedResponse);
            break;
        case Pin:
            response = ask<SetRoomPinnedResponse>(m_aliceClient,
                SetRoomPinnedRequest(requestId, m_roomId, c.value),
                NetworkMessageType::SetRoomPinnedResponse);
            break;
        case Mute:
            response = ask<SetRoomNotificationsMutedResponse>(m_aliceClient,
                SetRoomNotificationsMutedRequest(requestId, m_roomId, c.value),
                NetworkMessageType::SetRoomNotificationsMutedResponse);
            break;
        }
        // Stops the test on a null response, which the next line would dereference.
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->error().hasError());
        EXPECT_TRUE(stored(m_alice) == c.after) << stored(m_alice).toString().toStdString();
        // One update is expected for each row, including the last, where muted is already true and
        // the stored set does not change.
        EXPECT_EQ(updates(), 1);
        // The other member hears of it; a user sharing no room with alice does not.
        EXPECT_TRUE(resyncReaches(m_bobClient));
        EXPECT_EQ(resyncCount(m_carolClient), 0);
    }
}

// Both steps pass the real permission check, and their order matters: bob sends the second request
// under the role that the first one stored for him.
TEST_F(MembershipFlagRequestHandlersTest, ModeratorRoleIsGrantedAndTakenByAModerator)
{
    const auto granted = ask<SetPublicRoomModeratorResponse>(m_aliceClient,
        SetPublicRoomModeratorRequest(nextRequestId(), m_roomId, m_bob, true),
        NetworkMessageType::SetPublicRoomModeratorResponse);
    ASSERT_TRUE(granted);
    EXPECT_FALSE(granted->error().hasError());
    EXPECT_TRUE(stored(m_bob).isModerator());
    EXPECT_TRUE(resyncReaches(m_bobClient));
    EXPECT_EQ(resyncCount(m_carolClient), 0);

    // Now that bob moderates too, alice may hand over the role.
    const auto taken = ask<SetPublicRoomModeratorResponse>(m_bobClient,
        SetPublicRoomModeratorRequest(nextRequestId(), m_roomId, m_alice, false),
        NetworkMessageType::SetPublicRoomModeratorResponse);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->error().hasError());
    UserToRoomRelationProperties plain;
    // Equality with default properties shows that taking the role cleared the flag and left
    // nothing else set on alice's membership.
    EXPECT_TRUE(stored(m_alice) == plain);
    EXPECT_TRUE(stored(m_bob).isModerator());
    // The notice is awaited at alice this time, as bob is now the requester and she is the other
    // member.
    EXPECT_TRUE(resyncReaches(m_aliceClient));
    EXPECT_EQ(resyncCount(m_carolClient), 0);
}

// Covers the same missing membership at two levels: first a client request that the permission
// check refuses, then direct handler calls that get past the check and must find the gap
// themselves.
TEST_F(MembershipFlagRequestHandlersTest, MissingMembershipIsNamedAndChangesNothing)
{
    // Through the processor the check refuses first, naming the target user.
    const auto outsider = ask<SetPublicRoomModeratorResponse>(m_aliceClient,
        SetPublicRoomModeratorRequest(nextRequestId(), m_roomId, m_carol, true),
        NetworkMessageType::SetPublicRoomModeratorResponse);
    ASSERT_TRUE(outsider);
    // The leading "Permission denied: " tells the check's refusal from the handlers' own answer,
    // which has the same text without it.
    EXPECT_EQ(outsider->error().errorText(),
        QStringLiteral("Permission denied: UserToRoomRelation not found by userId=%1 and "
                       "roomId=%2.")
            .arg(m_carol)
            .arg(m_roomId));

    // The handlers' own answer, for a membership gone after the check.
    forgetEngineEvents();
    const QString carolsText = QStringLiteral("UserToRoomRelation not found by userId=%1 and "
                                              "roomId=%2.")
                                   .arg(m_carol)
                                   .arg(m_roomId);
    // The second argument of runHandler is the requesting user. The moderator request names its
    // target, so alice asks about carol; the three flag requests further down carry no user id and
    // act on the requester, so carol has to ask herself.
    const auto moderator = runHandler(
        SetPublicRoomModeratorRequest(nextRequestId(), m_roomId, m_carol, true), m_alice);
    // A failure must still come back in the response type that belongs to the request, so the type
    // is checked before the text is read.
    ASSERT_NE(as<SetPublicRoomModeratorResponse>(moderator), nullptr);
    EXPECT_EQ(as<SetPublicRoomModeratorResponse>(moderator)->error().errorText(), carolsText);
    const auto archived
        = runHandler(SetRoomArchivedRequest(nextRequestId(), m_roomId, true), m_carol);
    ASSERT_NE(as<SetRoomArchivedResponse>(archived), nullptr);
    EXPECT_EQ(as<SetRoomArchivedResponse>(archived)->error().errorText(), carolsText);
    const auto pinned = runHandler(SetRoomPinnedRequest(nextRequestId(), m_roomId, true), m_carol);
    ASSERT_NE(as<SetRoomPinnedResponse>(pinned), nullptr);
    EXPECT_EQ(as<SetRoomPinnedResponse>(pinned)->error().errorText(), carolsText);
    const auto muted
        = runHandler(SetRoomNotificationsMutedRequest(nextRequestId(), m_roomId, true), m_carol);
    ASSERT_NE(as<SetRoomNotificationsMutedResponse>(muted), nullptr);
    EXPECT_EQ(as<SetRoomNotificationsMutedResponse>(muted)->error().errorText(), carolsText);
    // Together with the null lookup below, this shows that no handler updated the missing
    // membership or created it in order to set a flag on it.
    EXPECT_EQ(updates(), 0);
    EXPECT_TRUE(engine()
                    ->userToRoomRelationEngine()
                    ->findUserToRoomRelationByUserIdAndRoomId(m_carol, m_roomId)
                    .isNull());
}

} // namespace
} // namespace rooms_test
