/*
 * Resolves a stack of room levels into effective permissions, one field at a time. append()
 * records a level and its flag; a named method hands the matching getter to chainOf(), which
 * collects that field from every level into a new PermissionStateChain; derivative() does so for
 * all 25 fields and packs the results into one RoomPermissions. Levels have to be appended from
 * the most general to the most specific, because their order is passed on unchanged. Nothing is
 * cached, so a later append() counts in the next call.
 */
#include "model/permissions_options/src/RoomPermissionsChain.h"

// Both lists grow by one entry in the same call, so index i means the same level in each, and
// chainOf() depends on that. The level is copied, so later changes to the caller's object have no
// effect here. Duplicates are not filtered out: a level appended twice takes two places in the
// chain.
void RoomPermissionsChain::append(const RoomPermissions& level, bool restrictOnly)
{
    m_levels.append(level);
    m_restrictOnlyFlags.append(restrictOnly);
}

// Like the other named methods, this one differs only in the getter it passes on. It returns the
// states of all levels, still unresolved; the caller gets the single outcome from
// derivativeState(). The getter must be the one with the method's own name, since a wrong one
// compiles just as well.
PermissionStateChain RoomPermissionsChain::canSendTextMessagesInMainThread() const
{
    return chainOf(&RoomPermissions::canSendTextMessagesInMainThread);
}

PermissionStateChain RoomPermissionsChain::canSendTextMessagesInDiscussion() const
{
    return chainOf(&RoomPermissions::canSendTextMessagesInDiscussion);
}

PermissionStateChain RoomPermissionsChain::canEditOrDeleteOwnTextMessagesInMainThread() const
{
    return chainOf(&RoomPermissions::canEditOrDeleteOwnTextMessagesInMainThread);
}

PermissionStateChain RoomPermissionsChain::canEditOrDeleteOwnTextMessagesInDiscussion() const
{
    return chainOf(&RoomPermissions::canEditOrDeleteOwnTextMessagesInDiscussion);
}

PermissionStateChain
RoomPermissionsChain::canAttachOrDeleteFilesInOwnTextMessagesInMainThread() const
{
    return chainOf(&RoomPermissions::canAttachOrDeleteFilesInOwnTextMessagesInMainThread);
}

PermissionStateChain
RoomPermissionsChain::canAttachOrDeleteFilesInOwnTextMessagesInDiscussion() const
{
    return chainOf(&RoomPermissions::canAttachOrDeleteFilesInOwnTextMessagesInDiscussion);
}

PermissionStateChain RoomPermissionsChain::canSendFilesIntoRoomInMainThread() const
{
    return chainOf(&RoomPermissions::canSendFilesIntoRoomInMainThread);
}

PermissionStateChain RoomPermissionsChain::canSendFilesIntoRoomInDiscussion() const
{
    return chainOf(&RoomPermissions::canSendFilesIntoRoomInDiscussion);
}

PermissionStateChain RoomPermissionsChain::canReactToTextMessagesWithEmojiInMainThread() const
{
    return chainOf(&RoomPermissions::canReactToTextMessagesWithEmojiInMainThread);
}

PermissionStateChain RoomPermissionsChain::canReactToTextMessagesWithEmojiInDiscussion() const
{
    return chainOf(&RoomPermissions::canReactToTextMessagesWithEmojiInDiscussion);
}

// With no thread split there is a single chain, whose result holds in the main thread and in
// discussions alike.
PermissionStateChain RoomPermissionsChain::canChangePropertiesOfUnrelatedIssues() const
{
    return chainOf(&RoomPermissions::canChangePropertiesOfUnrelatedIssues);
}

PermissionStateChain RoomPermissionsChain::canRecordMeetings() const
{
    return chainOf(&RoomPermissions::canRecordMeetings);
}

// Looks at the canUseIntercom field alone. The four narrower intercom permissions are resolved
// from their own fields, so a denial here does not carry over to them.
PermissionStateChain RoomPermissionsChain::canUseIntercom() const
{
    return chainOf(&RoomPermissions::canUseIntercom);
}

PermissionStateChain RoomPermissionsChain::canIntercomListen() const
{
    return chainOf(&RoomPermissions::canIntercomListen);
}

PermissionStateChain RoomPermissionsChain::canIntercomTalk() const
{
    return chainOf(&RoomPermissions::canIntercomTalk);
}

PermissionStateChain RoomPermissionsChain::canIntercomWatchVideo() const
{
    return chainOf(&RoomPermissions::canIntercomWatchVideo);
}

PermissionStateChain RoomPermissionsChain::canIntercomStreamVideo() const
{
    return chainOf(&RoomPermissions::canIntercomStreamVideo);
}

PermissionStateChain RoomPermissionsChain::canShareScreen() const
{
    return chainOf(&RoomPermissions::canShareScreen);
}

PermissionStateChain RoomPermissionsChain::canSendNudge() const
{
    return chainOf(&RoomPermissions::canSendNudge);
}

PermissionStateChain RoomPermissionsChain::uiCanSeeWhoReadTextMessageInMainThread() const
{
    return chainOf(&RoomPermissions::uiCanSeeWhoReadTextMessageInMainThread);
}

PermissionStateChain RoomPermissionsChain::uiCanSeeWhoReadTextMessageInDiscussion() const
{
    return chainOf(&RoomPermissions::uiCanSeeWhoReadTextMessageInDiscussion);
}

PermissionStateChain RoomPermissionsChain::uiCanSeeRoomSidebar() const
{
    return chainOf(&RoomPermissions::uiCanSeeRoomSidebar);
}

PermissionStateChain RoomPermissionsChain::canCreateIssues() const
{
    return chainOf(&RoomPermissions::canCreateIssues);
}

PermissionStateChain RoomPermissionsChain::canCreateMeetings() const
{
    return chainOf(&RoomPermissions::canCreateMeetings);
}

PermissionStateChain RoomPermissionsChain::uiCanSeeUserPresenceStatuses() const
{
    return chainOf(&RoomPermissions::uiCanSeeUserPresenceStatuses);
}

// Builds a separate chain for each field, so one level can decide one permission and another level
// the next. With two levels that makes 25 chains of two states, or 50 appended states for one
// call; keep the result rather than calling this repeatedly for single fields.
RoomPermissions RoomPermissionsChain::derivative() const
{
    // The arguments are matched by position only and must follow the constructor's parameter
    // order. Swapping, say, canCreateIssues() and canCreateMeetings() would compile and quietly
    // exchange the two permissions.
    return RoomPermissions(canSendTextMessagesInMainThread().derivativeState(),
        canSendTextMessagesInDiscussion().derivativeState(),
        canEditOrDeleteOwnTextMessagesInMainThread().derivativeState(),
        canEditOrDeleteOwnTextMessagesInDiscussion().derivativeState(),
        canAttachOrDeleteFilesInOwnTextMessagesInMainThread().derivativeState(),
        canAttachOrDeleteFilesInOwnTextMessagesInDiscussion().derivativeState(),
        canSendFilesIntoRoomInMainThread().derivativeState(),
        canSendFilesIntoRoomInDiscussion().derivativeState(),
        canReactToTextMessagesWithEmojiInMainThread().derivativeState(),
        canReactToTextMessagesWithEmojiInDiscussion().derivativeState(),
        canChangePropertiesOfUnrelatedIssues().derivativeState(),
        canRecordMeetings().derivativeState(), canUseIntercom().derivativeState(),
        canIntercomListen().derivativeState(), canIntercomTalk().derivativeState(),
        canIntercomWatchVideo().derivativeState(), canIntercomStreamVideo().derivativeState(),
        canShareScreen().derivativeState(), canSendNudge().derivativeState(),
        uiCanSeeWhoReadTextMessageInMainThread().derivativeState(),
        uiCanSeeWhoReadTextMessageInDiscussion().derivativeState(),
        uiCanSeeRoomSidebar().derivativeState(), canCreateIssues().derivativeState(),
        canCreateMeetings().derivativeState(), uiCanSeeUserPresenceStatuses().derivativeState());
}

// Taking the field as a member pointer keeps the walk over the levels in one place for all 25
// permissions. Without any level the returned chain is empty, and the outcome is then whatever
// PermissionStateChain gives for no states.
PermissionStateChain RoomPermissionsChain::chainOf(RoomPermissions::FieldGetter field) const
{
    PermissionStateChain chain;
    // Walks by index because two lists are read side by side, in the order of appending, which the
    // resolution relies on. The parentheses around the member pointer expression are required: a
    // call binds tighter than the .* operator.
    for (qsizetype i = 0; i < m_levels.size(); ++i)
        chain.append((m_levels.at(i).*field)(), m_restrictOnlyFlags.at(i));
    return chain;
}
