/*
 * Works out which rights a user finally has, server-wide or in one room. Both look-ups first
 * settle the plain cases: a missing or inactive user gets everything denied, an administrator
 * everything granted, in a room only as a member of it. Otherwise server defaults and more
 * specific settings are layered in a chain, whose result goes through
 * consistentForPermissionWatchers(). That step removes Inherited and denies rights that depend on
 * a denied one. For rooms it works on an array indexed by RoomField, from which a new
 * RoomPermissions is built.
 */
#include "permissions/src/PermissionUtil.h"

#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/GlobalPermissionsChain.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/RoomPermissionsChain.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"

#include <array>

namespace {

bool isActiveUser(const User& user)
{
    // The null test comes first, so the status of a user that was not found is not considered.
    return !user.isNull() && user.status() == UserStatus::Active;
}

PermissionState withoutInherited(const PermissionState& state)
{
    // After the last layer there is nothing left to inherit from, so an undecided right counts as
    // denied.
    return state == PermissionState::Inherited ? PermissionState(PermissionState::Denied) : state;
}

// RoomPermissions has no setters; its fields in constructor order.
enum RoomField {
    SendMain,
    SendDiscussion,
    EditOwnMain,
    EditOwnDiscussion,
    AttachOwnMain,
    AttachOwnDiscussion,
    SendFilesMain,
    SendFilesDiscussion,
    ReactMain,
    ReactDiscussion,
    UnrelatedIssues,
    RecordMeetings,
    UseIntercom,
    IntercomListen,
    IntercomTalk,
    IntercomWatchVideo,
    IntercomStreamVideo,
    ShareScreen,
    SendNudge,
    SeeWhoReadMain,
    SeeWhoReadDiscussion,
    SeeRoomSidebar,
    CreateIssues,
    CreateMeetings,
    SeePresence,
    // Not a right but the number of them, which sizes RoomStates; it has to stay last.
    RoomFieldCount
};

using RoomStates = std::array<PermissionState, RoomFieldCount>;

RoomStates statesOf(const RoomPermissions& p)
{
    // The order must match RoomField entry by entry. All values have the same type, so a swap
    // would compile and silently exchange two rights.
    return { p.canSendTextMessagesInMainThread(), p.canSendTextMessagesInDiscussion(),
        p.canEditOrDeleteOwnTextMessagesInMainThread(),
        p.canEditOrDeleteOwnTextMessagesInDiscussion(),
        p.canAttachOrDeleteFilesInOwnTextMessagesInMainThread(),
        p.canAttachOrDeleteFilesInOwnTextMessagesInDiscussion(),
        p.canSendFilesIntoRoomInMainThread(), p.canSendFilesIntoRoomInDiscussion(),
        p.canReactToTextMessagesWithEmojiInMainThread(),
        p.canReactToTextMessagesWithEmojiInDiscussion(), p.canChangePropertiesOfUnrelatedIssues(),
        p.canRecordMeetings(), p.canUseIntercom(), p.canIntercomListen(), p.canIntercomTalk(),
        p.canIntercomWatchVideo(), p.canIntercomStreamVideo(), p.canShareScreen(), p.canSendNudge(),
        p.uiCanSeeWhoReadTextMessageInMainThread(), p.uiCanSeeWhoReadTextMessageInDiscussion(),
        p.uiCanSeeRoomSidebar(), p.canCreateIssues(), p.canCreateMeetings(),
        p.uiCanSeeUserPresenceStatuses() };
}

RoomPermissions fromStates(const RoomStates& s)
{
    // The counterpart of statesOf(). A new right needs its place in the enum, in statesOf() and
    // here, or it is lost or shifted on the way through the array.
    return RoomPermissions(s[SendMain], s[SendDiscussion], s[EditOwnMain], s[EditOwnDiscussion],
        s[AttachOwnMain], s[AttachOwnDiscussion], s[SendFilesMain], s[SendFilesDiscussion],
        s[ReactMain], s[ReactDiscussion], s[UnrelatedIssues], s[RecordMeetings], s[UseIntercom],
        s[IntercomListen], s[IntercomTalk], s[IntercomWatchVideo], s[IntercomStreamVideo],
        s[ShareScreen], s[SendNudge], s[SeeWhoReadMain], s[SeeWhoReadDiscussion], s[SeeRoomSidebar],
        s[CreateIssues], s[CreateMeetings], s[SeePresence]);
}

// When `trigger` is denied, each of `dependents` is denied too.
void denyDependents(
    RoomStates& states, RoomField trigger, std::initializer_list<RoomField> dependents)
{
    // Inherited does not trigger a denial, so the caller has to replace it beforehand.
    if (states[trigger] != PermissionState::Denied)
        return;
    for (RoomField field : dependents)
        states[field] = PermissionState::Denied;
}

} // namespace

GlobalPermissions PermissionUtil::finalPersonalGlobalPermissions(qint64 userId, Engine* engine)
{
    const User user = engine->userEngine()->findUserByUserId(userId);
    if (!isActiveUser(user))
        return GlobalPermissions::allDenied();
    // Follows the check for an active user, so an inactive administrator gets nothing.
    if (user.isAdmin())
        return GlobalPermissions::allGranted();
    GlobalPermissionsChain chain;
    // Layers are appended from general to specific: the server's defaults first, then the user's
    // own settings.
    chain.append(engine->serverPropertyEngine()->basicGlobalPermissions());
    chain.append(user.properties().personalGlobalPermissions());
    return consistentForPermissionWatchers(chain.derivative());
}

RoomPermissions PermissionUtil::finalPersonalRoomPermissions(
    qint64 userId, qint64 roomId, Engine* engine)
{
    const User user = engine->userEngine()->findUserByUserId(userId);
    if (!isActiveUser(user))
        return RoomPermissions::allDenied();
    const Room room = engine->roomEngine()->findRoomByRoomId(roomId);
    if (room.isNull())
        return RoomPermissions::allDenied();
    const UserToRoomRelation membership
        = engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(
            userId, roomId);
    // Tested before the administrator flag: an active administrator who is not in the room gets
    // everything denied here, and one who is a member gets everything granted below.
    if (membership.isNull())
        return RoomPermissions::allDenied();
    if (user.isAdmin())
        return RoomPermissions::allGranted();
    // In a private room the server's defaults for private rooms decide alone; room settings,
    // personal settings and the moderator flag are not looked at.
    if (room.roomType() == RoomType::Private)
        return consistentForPermissionWatchers(
            engine->serverPropertyEngine()->basicPrivateRoomPermissions());
    RoomPermissionsChain chain;
    chain.append(engine->serverPropertyEngine()->basicPublicRoomPermissions(), false);
    // For moderators the chain ends with the server's defaults, so neither limits nor extra grants
    // set for the room or the member reach them.
    if (!membership.properties().isModerator()) {
        chain.append(room.properties().specificRoomPermissions(), true);
        chain.append(membership.properties().personalRoomPermissions(), false);
    }
    return consistentForPermissionWatchers(chain.derivative());
}

GlobalPermissions PermissionUtil::consistentForPermissionWatchers(
    const GlobalPermissions& permissions)
{
    // Settled first because renewing the token depends on it. With the password right Inherited
    // and the token right Granted, the first becomes Denied and pulls the second down with it.
    const PermissionState canChangePassword = withoutInherited(permissions.canChangePassword());
    const PermissionState canRenewWebApiAccessToken = canChangePassword == PermissionState::Denied
        ? PermissionState(PermissionState::Denied)
        : withoutInherited(permissions.canRenewWebApiAccessToken());
    // The arguments are matched by position and share one type, so their order must follow the
    // constructor of GlobalPermissions.
    return GlobalPermissions(withoutInherited(permissions.canCreatePrivateRoom()),
        withoutInherited(permissions.canCreatePublicRoom()),
        withoutInherited(permissions.canSeeOtherUsersPropertiesPersonalDetails()),
        canChangePassword, withoutInherited(permissions.uiCanSeeTaskBoard()),
        withoutInherited(permissions.uiCanSeeMeetingBoard()), canRenewWebApiAccessToken);
}

RoomPermissions PermissionUtil::consistentForPermissionWatchers(const RoomPermissions& permissions)
{
    RoomStates states = statesOf(permissions);
    // Has to come before the dependent denials, which react to Denied alone: an Inherited SendMain
    // would otherwise leave a granted EditOwnMain standing.
    for (PermissionState& state : states)
        state = withoutInherited(state);
    // Each step sees what the earlier ones left.
    denyDependents(states, SendMain,
        { EditOwnMain, AttachOwnMain, SendFilesMain, CreateIssues, CreateMeetings });
    // Matters when sending is allowed but editing is not: AttachOwnMain falls, while SendFilesMain
    // keeps its state.
    denyDependents(states, EditOwnMain, { AttachOwnMain });
    // Discussions form a group of their own. With SendMain denied and SendDiscussion granted, a
    // user can still comment, but can create neither issues nor meetings, as those two hang on the
    // main thread.
    denyDependents(
        states, SendDiscussion, { EditOwnDiscussion, AttachOwnDiscussion, SendFilesDiscussion });
    denyDependents(states, EditOwnDiscussion, { AttachOwnDiscussion });
    // UseIntercom is the master switch: when it is denied, a granted IntercomListen becomes denied
    // too. Recording meetings depends on it as well, though creating them depends on SendMain.
    denyDependents(states, UseIntercom,
        { IntercomListen, IntercomTalk, IntercomWatchVideo, IntercomStreamVideo, RecordMeetings });
    return fromStates(states);
}
